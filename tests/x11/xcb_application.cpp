/*
 * Starts the virtual display first, then forces Qt onto xcb while QGuiApplication's arguments are
 * being evaluated.
 */
#include "xcb_application.h"

namespace veltaro::test {

namespace {

int& withXcbPlatform(int& argc) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return argc;
}

} // namespace

XcbApplication::XcbApplication(const std::string& size)
    : display_(size), app_(withXcbPlatform(argc_), argv_) {}

} // namespace veltaro::test
