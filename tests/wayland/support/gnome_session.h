#pragma once

#include "support/child_process.h"
#include "support/session_environment.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A private GNOME-like session for one test program: mutter (`mutter --headless --wayland
// --virtual-monitor`, GNOME's compositor without its shell) with Xwayland, a D-Bus session
// bus, optionally the AT-SPI bus, and fresh XDG folders and HOME, as WaylandSession gives
// KWin's. While it lives, this process's environment points at it (WAYLAND_DISPLAY,
// DISPLAY, XAUTHORITY, XDG_CURRENT_DESKTOP=GNOME, ...). Input comes through FakeInput
// (mutter's remote-desktop service).
class GnomeSession {
  public:
    struct Options {
        bool atspiBus = true;
        int width = 1280;
        int height = 800;
    };

    // Throws std::runtime_error when a part cannot start.
    explicit GnomeSession(const Options& options);
    GnomeSession(const GnomeSession&) = delete;
    GnomeSession& operator=(const GnomeSession&) = delete;
    ~GnomeSession();

    const std::string& directory() const { return processes_.directory; }

  private:
    SessionProcesses processes_;
};

} // namespace veltaro::test
