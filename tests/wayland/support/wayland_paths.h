#pragma once

#include <string>

namespace veltaro::test {

// A helper program built from tests/wayland/helpers/<name>.cpp.
std::string waylandHelperPath(const std::string& name);

} // namespace veltaro::test
