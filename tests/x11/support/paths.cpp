/*
 * Joins a name to a directory fixed at compile time, without checking that the file exists.
 */
#include "support/paths.h"

namespace veltaro::test {

std::string helperPath(const std::string& name) {
    return std::string(VELTARO_TEST_HELPER_DIR) + "/" + name;
}

std::string sourcePath(const std::string& relative) {
    return std::string(VELTARO_TEST_SOURCE_DIR) + "/" + relative;
}

} // namespace veltaro::test
