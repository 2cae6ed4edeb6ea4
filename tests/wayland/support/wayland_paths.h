#pragma once

#include <string>

namespace veltaro::test {

// A helper program built from tests/wayland/helpers/<name>.cpp.
std::string waylandHelperPath(const std::string& name);
// A file of tests/wayland in the source tree, such as "helpers/shortcuts_portal.py".
std::string waylandSourcePath(const std::string& name);

} // namespace veltaro::test
