#pragma once

#include <string>

namespace veltaro::test {

// A helper program built from tests/x11/helpers/<name>.cpp.
std::string helperPath(const std::string& name);
// A file of tests/x11 in the source tree, e.g. "helpers/gtk_entry.py".
std::string sourcePath(const std::string& relative);

} // namespace veltaro::test
