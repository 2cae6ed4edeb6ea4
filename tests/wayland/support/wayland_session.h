#pragma once

#include "support/child_process.h"
#include "support/session_environment.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A private Plasma Wayland session for one test program: KWin (`kwin_wayland --virtual
// --xwayland`, from a copy of the binary, which drops the file capability that stops it in
// a container) with a rootless Xwayland, a D-Bus session bus on which the desktop portals
// start when first asked, optionally the AT-SPI bus, and fresh XDG directories and HOME
// (KWin's and the portals' settings start empty each time). While it lives, this process's
// environment points at it (WAYLAND_DISPLAY, DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_*,
// HOME), so every client started afterwards joins it; Qt and GTK pick their platform as in
// a user's session. It stops exactly the processes it started, in reverse order, and
// removes its directories.
class WaylandSession {
  public:
    struct Options {
        bool atspiBus = true;
        int width = 1280;
        int height = 800;
    };

    // Throws std::runtime_error when a part cannot start.
    explicit WaylandSession(const Options& options);
    WaylandSession() : WaylandSession(Options{}) {}
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;
    ~WaylandSession();

    // The Wayland socket's name (in XDG_RUNTIME_DIR) and Xwayland's ":N".
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    const std::string& display() const { return display_; }
    const std::string& dbusAddress() const { return processes_.busAddress; }
    // A directory of this session for the test's own files.
    const std::string& directory() const { return processes_.directory; }
    pid_t compositorPid() const { return processes_.compositor->pid(); }

  private:
    SessionProcesses processes_;
    std::string waylandDisplay_ = "wayland-veltaro";
    std::string display_;
};

} // namespace veltaro::test
