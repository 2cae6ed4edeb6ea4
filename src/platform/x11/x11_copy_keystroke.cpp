/*
 * Sends a synthetic Ctrl+Insert to the application that has the keyboard focus. prepare() gives
 * the user time to let go of the shortcut's keys, and post() then releases what is still down and
 * types the combination. Each opens its own connection, which closes on return, so no state passes
 * between them.
 */
#include "platform/x11/x11_copy_keystroke.h"

#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <thread>
#include <vector>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

// The keys of the shortcut that triggered the copy: held, they would turn Ctrl+Insert
// into another combination.
constexpr KeySym shortcutKeys[] = {XK_Alt_L,   XK_Alt_R,     XK_Meta_L,    XK_Meta_R, XK_Shift_L,
                                   XK_Shift_R, XK_Control_L, XK_Control_R, XK_q};
constexpr auto releaseWait = 300ms;
constexpr auto releasePoll = 5ms;

// Returns which of the shortcut's keys are physically down. The keymap has one bit per keycode:
// keycode 37 is bit 5 of byte 4. A keysym without a key gives code 0 and is skipped.
std::vector<KeyCode> heldKeys(Display* display) {
    char keys[32];
    XQueryKeymap(display, keys);
    std::vector<KeyCode> held;
    for (const KeySym keysym : shortcutKeys) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) {
            held.push_back(code);
        }
    }
    return held;
}

// A connection that can fake Ctrl+Insert, or none.
X11Connection keyboardConnection() {
    // Checked up front, so that callers can use the Control and Insert keycodes without testing
    // for 0.
    auto connection = openX11Connection();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!connection ||
        !XTestQueryExtension(connection.get(), &event, &error, &major, &minor) ||
        XKeysymToKeycode(connection.get(), XK_Control_L) == 0 ||
        XKeysymToKeycode(connection.get(), XK_Insert) == 0) {
        return X11Connection(nullptr, XCloseDisplay);
    }
    return connection;
}

} // namespace

bool X11CopyKeystroke::prepare() {
    const auto connection = keyboardConnection();
    if (!connection) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + releaseWait;
    while (!heldKeys(connection.get()).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(releasePoll);
    }
    // True even when keys are still held at the deadline, since post() releases those itself.
    return true;
}

bool X11CopyKeystroke::post() {
    const auto connection = keyboardConnection();
    if (!connection) {
        return false;
    }
    Display* display = connection.get();
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode insert = XKeysymToKeycode(display, XK_Insert);
    // Still down after the wait: released for the application, as the user would.
    for (const KeyCode code : heldKeys(display)) {
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    // Insert goes down and up while Control is held. The Control press comes after the releases
    // above, which may have included that same key.
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, insert, True, CurrentTime);
    XTestFakeKeyEvent(display, insert, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    // Waits until the server has handled the events before the connection closes.
    XSync(display, False);
    return true;
}

} // namespace veltaro
