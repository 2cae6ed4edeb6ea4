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

} // namespace

bool X11CopyKeystroke::post() {
    const auto connection = openX11Connection();
    if (!connection) {
        return false;
    }
    Display* display = connection.get();
    int event = 0, error = 0, major = 0, minor = 0;
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode insert = XKeysymToKeycode(display, XK_Insert);
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) || control == 0 ||
        insert == 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + releaseWait;
    auto held = heldKeys(display);
    while (!held.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(releasePoll);
        held = heldKeys(display);
    }
    // Still down after the wait: released for the application, as the user would.
    for (const KeyCode code : held) {
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, insert, True, CurrentTime);
    XTestFakeKeyEvent(display, insert, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    return true;
}

} // namespace veltaro
