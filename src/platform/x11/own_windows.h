#pragma once

#include "platform/screen_capture.h"
#include "platform/x11/x11_monitors.h"

#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {

// The viewable top-level windows of a process that overlap an area of the root window. A
// window counts as the process's when it or, under a window manager's frame, one of its
// children carries the process id in _NET_WM_PID.
std::vector<xcb_window_t> viewableWindowsOf(pid_t process, xcb_connection_t* connection,
                                            xcb_window_t root, const MonitorArea& area);

// The windows with the top-level windows that hold them (a window manager's frames).
std::vector<NativeWindow> withTopLevels(xcb_connection_t* connection,
                                        const std::vector<NativeWindow>& windows);

// Whether any of the windows is still viewable.
bool anyViewable(xcb_connection_t* connection, const std::vector<NativeWindow>& windows);

} // namespace veltaro
