/*
 * Brings the private desktop up in the order its parts depend on each other: directories,
 * environment variables, Xvfb, session bus, AT-SPI bus. Each address goes into this process's
 * environment as soon as it is known, so it is there before the next program starts. Teardown runs
 * the other way, and the directories go last, once no child is left to use them.
 */
#include "support/test_session.h"

#include "support/session_parts.h"

#include <cstdlib>
#include <filesystem>

namespace veltaro::test {

TestSession::TestSession(const Options& options) : directory_(makeSessionDirectory()) {
    try {
        const std::filesystem::path root(directory_);
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_SESSION_TYPE", "x11", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("GDK_BACKEND", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("AT_SPI_BUS_ADDRESS");
        unsetenv("XAUTHORITY");

        // Xvfb writes only the number to the descriptor: a line of 99 becomes the display ":99".
        display_ = ":" + startAndReadAddress(xvfb_,
                                             {"Xvfb", "-displayfd", "{fd}", "-screen", "0",
                                              options.screen, "-nolisten", "tcp", "-noreset"},
                                             "Xvfb");
        setenv("DISPLAY", display_.c_str(), 1);

        dbusAddress_ = startSessionBus(dbus_);
        setenv("DBUS_SESSION_BUS_ADDRESS", dbusAddress_.c_str(), 1);

        if (options.atspiBus) {
            atspi_ = startAtspiBus(dbusAddress_);
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the same teardown is done here.
        atspi_.reset();
        dbus_.reset();
        xvfb_.reset();
        std::filesystem::remove_all(directory_);
        throw;
    }
}

TestSession::~TestSession() {
    atspi_.reset();
    dbus_.reset();
    xvfb_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

} // namespace veltaro::test
