#pragma once

#include "platform/workspace.h"

#include <xcb/xcb.h>

namespace veltaro {

// The frontmost process and window class from the window manager's _NET_ACTIVE_WINDOW and
// its _NET_WM_PID and WM_CLASS, over a connection of its own so that any thread may ask.
// Addresses open through xdg-open, whose exit tells a failure.
class X11Workspace : public Workspace {
  public:
    X11Workspace();
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    std::optional<Pid> frontmostProcessID() override;
    std::optional<WindowClass> frontmostWindowClass() override;
    bool openURL(const std::string& url, std::function<void()> failedLater) override;
    void terminate() override;

  private:
    std::optional<xcb_window_t> activeWindow();
    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t activeWindow_ = XCB_NONE;
    xcb_atom_t windowPid_ = XCB_NONE;
};

} // namespace veltaro
