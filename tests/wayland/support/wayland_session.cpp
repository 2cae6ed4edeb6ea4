/*
 * Builds the KWin session in its constructor: environment, session bus, a private copy of KWin,
 * then the displays and the AT-SPI bus. The socket name is fixed beforehand and handed to KWin,
 * while Xwayland's display is known only once the ready script has reported it. processes_ does
 * the teardown, also when a step throws.
 */
#include "support/wayland_session.h"

#include "support/session_environment.h"

#include <cstdlib>
#include <filesystem>

namespace veltaro::test {

namespace fs = std::filesystem;

WaylandSession::WaylandSession(const Options& options) {
    const std::string& directory = processes_.directory;
    enterSessionEnvironment(directory, "KDE");
    // copy_file() does not create the folder it copies into.
    fs::create_directories(fs::path(directory) / "bin");
    processes_.startBus();

    // KWin's Qt platform plugin only loads in a program named kwin_wayland.
    const fs::path kwin = fs::path(directory) / "bin" / "kwin_wayland";
    fs::copy_file("/usr/bin/kwin_wayland", kwin);
    ChildProcess::Options kwinOptions;
    // Lets test clients use interfaces that KWin otherwise keeps for permitted programs.
    kwinOptions.environment = {{"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}};
    processes_.compositor = std::make_unique<ChildProcess>(
        std::vector<std::string>{kwin.string(), "--virtual", "--xwayland", "--socket",
                                 waylandDisplay_, "--width", std::to_string(options.width),
                                 "--height", std::to_string(options.height), "--no-lockscreen",
                                 writeReadyScript(directory)},
        kwinOptions);
    display_ = waitForDisplay(directory, *processes_.compositor);
    setenv("WAYLAND_DISPLAY", waylandDisplay_.c_str(), 1);
    setenv("DISPLAY", display_.c_str(), 1);
    // Comes after both setenv() calls, since the bus is given the values this process has now.
    publishDisplaysToBus();
    if (options.atspiBus) {
        processes_.startAccessibilityBus();
    }
}

WaylandSession::~WaylandSession() = default;

} // namespace veltaro::test
