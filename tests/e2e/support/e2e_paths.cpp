#include "support/e2e_paths.h"

namespace veltaro::test {

std::string veltaroPath() {
    return VELTARO_BINARY;
}

std::string e2eHelperPath(const std::string& name) {
    return std::string(VELTARO_E2E_HELPER_DIR) + "/" + name;
}

std::string e2eSourcePath(const std::string& relative) {
    return std::string(VELTARO_E2E_SOURCE_DIR) + "/" + relative;
}

} // namespace veltaro::test
