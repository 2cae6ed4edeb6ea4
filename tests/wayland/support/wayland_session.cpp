#include "support/wayland_session.h"

#include "support/session_environment.h"
#include "support/session_parts.h"

#include <cstdlib>
#include <filesystem>

namespace veltaro::test {

namespace fs = std::filesystem;

WaylandSession::WaylandSession(const Options& options) : directory_(makeSessionDirectory()) {
    try {
        const fs::path root(directory_);
        enterSessionEnvironment(directory_, "KDE");
        fs::create_directories(root / "bin");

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
                                     "--no-lockscreen", writeReadyScript(directory_)},
            kwinOptions);
        display_ = waitForDisplay(directory_, *kwin_);
        setenv("WAYLAND_DISPLAY", waylandDisplay_.c_str(), 1);
        setenv("DISPLAY", display_.c_str(), 1);
        publishDisplaysToBus();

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
