#include "support/wayland_session.h"

#include "support/session_parts.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto startTimeout = 30s;

// KWin starts the applications named on its command line once Wayland and Xwayland are up,
// with DISPLAY set to Xwayland's: this one writes DISPLAY to a file, the sign of a session
// ready for clients, and ends (KWin starts them outside its process group, so nothing that
// lingers may be left).
std::string writeReadyScript(const fs::path& directory) {
    const fs::path script = directory / "session-ready";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$DISPLAY\" > '"
                          << (directory / "display.tmp").string() << "'\nmv '"
                          << (directory / "display.tmp").string() << "' '"
                          << (directory / "display").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
}

std::string waitForDisplay(const fs::path& file, ChildProcess& kwin) {
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file);
        std::string display;
        if (in && std::getline(in, display) && !display.empty()) {
            return display;
        }
        if (!kwin.running()) {
            throw std::runtime_error("WaylandSession: kwin_wayland ended while starting");
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("WaylandSession: Xwayland did not start");
}

} // namespace

WaylandSession::WaylandSession(const Options& options) : directory_(makeSessionDirectory()) {
    try {
        const fs::path root(directory_);
        const fs::path home = root / "home";
        // The Screenshot portal saves into the user's pictures folder.
        fs::create_directories(home / "Pictures");
        fs::create_directories(root / "bin");
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_SESSION_TYPE", "wayland", 1);
        setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
        for (const char* name : {"QT_QPA_PLATFORM", "GDK_BACKEND", "WAYLAND_DISPLAY", "DISPLAY",
                                 "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "SWAYSOCK"}) {
            unsetenv(name);
        }

        dbusAddress_ = startSessionBus(dbus_);
        setenv("DBUS_SESSION_BUS_ADDRESS", dbusAddress_.c_str(), 1);

        // KWin's Qt platform plugin only loads in a program named kwin_wayland.
        const fs::path kwin = root / "bin" / "kwin_wayland";
        fs::copy_file("/usr/bin/kwin_wayland", kwin);
        ChildProcess::Options kwinOptions;
        kwinOptions.environment = {{"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}};
        kwin_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{kwin.string(), "--virtual", "--xwayland", "--socket",
                                     waylandDisplay_, "--width", std::to_string(options.width),
                                     "--height", std::to_string(options.height),
                                     "--no-lockscreen", writeReadyScript(root)},
            kwinOptions);
        display_ = waitForDisplay(root / "display", *kwin_);
        setenv("WAYLAND_DISPLAY", waylandDisplay_.c_str(), 1);
        setenv("DISPLAY", display_.c_str(), 1);
        // Services that the bus starts from now on (the portals) join the session.
        if (run({"dbus-update-activation-environment", "WAYLAND_DISPLAY", "DISPLAY",
                 "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"}) != 0) {
            throw std::runtime_error("WaylandSession: dbus-update-activation-environment failed");
        }

        // Qt applications look for the accessibility bus only when they start.
        if (options.atspiBus) {
            atspi_ = startAtspiBus(dbusAddress_);
        }
    } catch (...) {
        atspi_.reset();
        kwin_.reset();
        dbus_.reset();
        fs::remove_all(directory_);
        throw;
    }
}

WaylandSession::~WaylandSession() {
    atspi_.reset();
    kwin_.reset();
    dbus_.reset();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

} // namespace veltaro::test
