/*
 * Puts a directory macro and a slash before the name, without checking that the file exists.
 */
#include "support/wayland_paths.h"

namespace veltaro::test {

std::string waylandHelperPath(const std::string& name) {
    return std::string(VELTARO_WAYLAND_HELPER_DIR) + "/" + name;
}

std::string waylandSourcePath(const std::string& name) {
    return std::string(VELTARO_WAYLAND_SOURCE_DIR) + "/" + name;
}

} // namespace veltaro::test
