#include "support/e2e_paths.h"

#include <cstdlib>

namespace veltaro::test {

std::string veltaroPath() {
    // Another build under the same tests, to compare it with this one.
    const char* other = std::getenv("VELTARO_TEST_BINARY");
    return other != nullptr && *other != '\0' ? other : VELTARO_BINARY;
}

std::string e2eHelperPath(const std::string& name) {
    return std::string(VELTARO_E2E_HELPER_DIR) + "/" + name;
}

std::string e2eSourcePath(const std::string& relative) {
    return std::string(VELTARO_E2E_SOURCE_DIR) + "/" + relative;
}

} // namespace veltaro::test
