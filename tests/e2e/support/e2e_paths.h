#pragma once

#include <string>

namespace veltaro::test {

// The veltaro executable under test: this build's, or the one named in $VELTARO_TEST_BINARY.
std::string veltaroPath();
// A helper program built from tests/e2e/helpers/<name>.cpp.
std::string e2eHelperPath(const std::string& name);
// A file of tests/e2e in the source tree, e.g. "helpers/site_server.py".
std::string e2eSourcePath(const std::string& relative);

} // namespace veltaro::test
