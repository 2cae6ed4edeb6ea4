#pragma once

#include "support/child_process.h"
#include "support/session_environment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::test {

// A private sway session for one test program: sway on its headless backend with Xwayland,
// a D-Bus session bus, optionally the AT-SPI bus, and fresh XDG folders and HOME, as
// WaylandSession gives KWin's. sway refuses to run as root: under root it runs in a user
// namespace of its own, as an ordinary user there who is root outside, so that what it
// starts (the commands its bindings run) reaches this process's files and sockets as a
// user's own session would. While it lives, this process's environment points at it
// (WAYLAND_DISPLAY, DISPLAY, SWAYSOCK, XDG_CURRENT_DESKTOP=sway, ...). Input comes through
// FakeInput (the virtual keyboard and pointer protocols) or sway's own commands.
class SwaySession {
  public:
    struct Options {
        bool atspiBus = true;
        int width = 1280;
        int height = 800;
        // Lines added to sway's configuration, such as bindings.
        std::vector<std::string> configuration;
    };

    // Throws std::runtime_error when a part cannot start.
    explicit SwaySession(const Options& options);
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;
    ~SwaySession();

    const std::string& directory() const { return processes_.directory; }
    pid_t compositorPid() const { return processes_.compositor->pid(); }

  private:
    SessionProcesses processes_;
};

// Runs a sway command (as `swaymsg` does) in the session of this process's environment;
// throws when sway refuses it.
void swayCommand(const std::string& command);

// Where sway shows the window of the process, in its layout, and whether it has the focus:
// none when it shows none.
struct SwayWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
};
std::optional<SwayWindow> swayWindowOf(pid_t pid);

} // namespace veltaro::test
