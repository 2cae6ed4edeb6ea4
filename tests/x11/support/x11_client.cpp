/*
 * Acts as a competing application over its own X connection, taking keys or selections that the
 * code under test may want. Requests go through Xlib, except the key grab, which uses the XCB side
 * of the same connection to get its error back.
 */
#include "support/x11_client.h"

#include "platform/x11/x11_key_combination.h"
#include "platform/x11/x11_lock_modifiers.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <stdexcept>
#include <xcb/xcb.h>

namespace veltaro::test {

X11Client::X11Client() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("X11Client: cannot open the display");
    }
}

X11Client::~X11Client() {
    XCloseDisplay(display_);
}

bool X11Client::grabKey(KeyCombination combination, bool capsLock, bool numLock) {
    const auto key = toX11(combination);
    if (!key) {
        throw std::invalid_argument("X11Client: no X11 key for the combination");
    }
    auto modifiers = key->modifiers;
    // A grab matches the exact modifier state, so a press with Caps Lock on needs LockMask in the
    // grab.
    if (capsLock) {
        modifiers |= LockMask;
    }
    if (numLock) {
        modifiers |= numLockMask(display_);
    }
    // The checked request returns a refusal here, where Xlib would pass it to the process-wide
    // error handler.
    xcb_connection_t* connection = XGetXCBConnection(display_);
    const auto cookie = xcb_grab_key_checked(
        connection, 0, static_cast<xcb_window_t>(DefaultRootWindow(display_)), modifiers,
        XKeysymToKeycode(display_, key->keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool grabbed = error == nullptr;
    std::free(error);
    return grabbed;
}

bool X11Client::takeSelectionSilently(const char* selection) {
    // The window is never mapped; it exists because a selection needs an owner window.
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom atom = XInternAtom(display_, selection, False);
    XSetSelectionOwner(display_, atom, window, CurrentTime);
    // Asking the server confirms the change. No method here reads events, so requests for the
    // selection stay unanswered.
    return XGetSelectionOwner(display_, atom) == window;
}

} // namespace veltaro::test
