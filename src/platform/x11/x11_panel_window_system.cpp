/*
 * Sets up a panel window for the window manager before it is mapped and tells whether a compositor
 * is running. Both work on Qt's own X connection and look up atoms by name each time.
 * prepareToMap() must run before the window is shown, because window managers read these
 * properties when they take the window over.
 */
#include "platform/x11/x11_panel_window_system.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace veltaro {

namespace {

// Null without a QGuiApplication or when Qt runs on another platform than X11. Both methods check
// for it.
QNativeInterface::QX11Application* qtX11() {
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// The 0 asks the server to create the atom if it does not exist yet. Each call waits for a reply,
// and a failed one gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

// Qt merges the states it manages itself (above other windows) into these when it maps the
// window. EWMH window managers read both properties when they start managing the window.
void X11PanelWindowSystem::prepareToMap(NativeWindow window, std::uint32_t background) {
    auto* x11 = qtX11();
    if (!x11 || window == 0) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window);
    const std::array<xcb_atom_t, 3> states{atom(connection, "_NET_WM_STATE_STICKY"),
                                           atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replaces the whole list of states, so whatever was set on the window before is gone.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, states.size(), states.data());
    // EWMH's value for a window that shows on all desktops.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // The pixel of a window with an alpha channel (the panel's) is premultiplied ARGB.
    const std::uint32_t opaque = 0xFF000000u | background;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &opaque);
    xcb_flush(connection);
}

// True without X11. On X11 a failed request counts as no compositor.
bool X11PanelWindowSystem::composited() {
    auto* x11 = qtX11();
    if (!x11) {
        return true;
    }
    xcb_connection_t* connection = x11->connection();
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0,
    // so having an owner means one is running.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x11->display()));
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom(connection, selection)), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace veltaro
