#pragma once

#include "platform/desktop.h"
#include "platform/panel_window_system.h"
#include "platform/screen_capture.h"

#include <memory>
#include <string>

namespace veltaro {

// Whether this process runs in a Wayland session (XDG_SESSION_TYPE, else WAYLAND_DISPLAY).
bool isWaylandSession();

// What the session's desktop is built around: the parts that its adapters share with the
// rest of the program.
struct SessionParts {
    double devicePixelRatio = 1;
    OwnWindowsHider ownWindowsHider;
    StatusBar& statusBar;
    Preferences& preferences;
    Executor& executor;
    // A folder only this user can enter, for files that other programs of the desktop read.
    std::string privateFolder;
};

// Every adapter of this session's desktop, each interface served by the backend that serves
// it here: X11's in an X11 session; in a Wayland session the portals', the compositor's and
// data control's, and X11's through Xwayland where nothing better exists. Says on standard
// error which backend serves each interface and what fell back. Main thread.
class SessionDesktop {
  public:
    SessionDesktop(bool wayland, const SessionParts& parts);
    ~SessionDesktop();
    SessionDesktop(const SessionDesktop&) = delete;
    SessionDesktop& operator=(const SessionDesktop&) = delete;

    Desktop& desktop() { return *desktop_; }
    // What the popup panel needs from the window system beyond the toolkit.
    PanelWindowSystem& panelWindowSystem();
    // How to bind `veltaro --look-up` in the desktop's keyboard settings, where the desktop
    // gives no application a global shortcut; empty elsewhere.
    const std::string& shortcutBinding() const { return shortcutBinding_; }

    struct Adapters;

  private:
    std::unique_ptr<Adapters> adapters_;
    std::unique_ptr<Desktop> desktop_;
    std::string shortcutBinding_;
};

} // namespace veltaro
