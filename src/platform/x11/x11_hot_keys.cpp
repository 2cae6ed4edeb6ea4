/*
 * Grabs key combinations on the root window and reports their presses to one handler. Registering
 * translates the combination, grabs it once for each state of the lock keys and files it in grabs_
 * under a new number. Key events then pass through the native event filter, which looks them up in
 * grabs_ and calls the handler with the caller's id. Registrations and the handler are
 * independent: without a handler a matching press is still consumed once the filter is in place.
 */
#include "platform/x11/x11_hot_keys.h"

#include "platform/x11/x11_key_combination.h"
#include "platform/x11/x11_lock_modifiers.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {

namespace {

using ErrorPointer = std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>;

} // namespace

// Borrows Qt's display and connection, which this class never closes. Without a QGuiApplication on
// X11 connection_ stays null, and installHandler() and registerHotKey() then refuse.
X11HotKeys::X11HotKeys() {
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) {
        return;
    }
    display_ = x11->display();
    connection_ = x11->connection();
    root_ = static_cast<std::uint32_t>(DefaultRootWindow(display_));
    // Holding a key then sends presses only, so a repeat is a press of a held key.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
}

X11HotKeys::~X11HotKeys() {
    // The filter goes first, so no press is reported while the grabs are being released. Each
    // unregisterHotKey() call erases its entry, which ends the loop.
    removeHandler();
    while (!grabs_.empty()) {
        unregisterHotKey(grabs_.begin()->first);
    }
}

bool X11HotKeys::installHandler(std::function<void(std::uint32_t id)> onPress) {
    if (connection_ == nullptr) {
        return false;
    }
    onPress_ = std::move(onPress);
    // A second call replaces the handler but does not install the filter again.
    if (!filterInstalled_) {
        qGuiApp->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
    return true;
}

void X11HotKeys::removeHandler() {
    if (filterInstalled_ && qGuiApp != nullptr) {
        qGuiApp->removeNativeEventFilter(this);
    }
    filterInstalled_ = false;
    onPress_ = nullptr;
}

// Gives nothing when the combination has no X11 form, no key on the current layout produces the
// keysym, or a grab is refused. The Num Lock bit is stored with the grab so that releasing it uses
// the same variants even if the keyboard mapping has changed since.
std::optional<HotKeyRegistration> X11HotKeys::registerHotKey(KeyCombination combination,
                                                             std::uint32_t id) {
    const auto key = toX11(combination);
    if (connection_ == nullptr || !key) {
        return std::nullopt;
    }
    const Grab grab{XKeysymToKeycode(display_, key->keysym), key->modifiers, numLockMask(display_),
                    id};
    if (grab.keycode == 0 || !grabVariants(grab)) {
        return std::nullopt;
    }
    const HotKeyRegistration registration = nextRegistration_++;
    grabs_[registration] = grab;
    return registration;
}

void X11HotKeys::unregisterHotKey(HotKeyRegistration registration) {
    const auto found = grabs_.find(registration);
    if (found == grabs_.end()) {
        return;
    }
    // Copied, because erasing the entry ends the life of the original.
    const Grab grab = found->second;
    grabs_.erase(found);
    // A grab is the connection's, not the registration's: keep it while another
    // registration of the same combination needs it.
    const bool shared = std::any_of(grabs_.begin(), grabs_.end(), [&](const auto& entry) {
        return entry.second.keycode == grab.keycode && entry.second.modifiers == grab.modifiers;
    });
    if (!shared) {
        ungrabVariants(grab);
    }
}

// Grabs all lock variants or none. The requests are all sent before the first reply is awaited,
// which saves a round trip for each variant.
bool X11HotKeys::grabVariants(const Grab& grab) {
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto variant : lockVariants(grab.modifiers, grab.numLock)) {
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, variant, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // Checked requests report BadAccess (another client holds the key) here, instead of to
    // Xlib's default handler, which would end the process.
    bool allGrabbed = true;
    // Runs through every cookie even after a failure, so that each error is collected and freed.
    for (const auto cookie : cookies) {
        ErrorPointer error(xcb_request_check(connection_, cookie), &std::free);
        allGrabbed = allGrabbed && !error;
    }
    if (!allGrabbed) {
        // Releases only this connection's grabs; another client's stay.
        ungrabVariants(grab);
    }
    return allGrabbed;
}

void X11HotKeys::ungrabVariants(const Grab& grab) {
    for (const auto variant : lockVariants(grab.modifiers, grab.numLock)) {
        xcb_ungrab_key(connection_, grab.keycode, root_, variant);
    }
    // Ungrab requests have no reply to wait for, so they are flushed to reach the server now.
    xcb_flush(connection_);
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0x82 is a key press, 2, like any other.
    const auto type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release share the layout.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    std::optional<std::uint32_t> pressed;
    bool consumed = false;
    for (auto& [registration, grab] : grabs_) {
        if (grab.keycode != key->detail) {
            continue;
        }
        // Handled before the modifiers are compared, since the user may let go of those first. A
        // release resets each grab of the key and is not consumed.
        if (type == XCB_KEY_RELEASE) {
            grab.down = false;
            grab.releasedAt = key->time;
            continue;
        }
        // Must match exactly: a further modifier held down makes it a different combination.
        if (grab.modifiers != withoutLocks(key->state, grab.numLock)) {
            continue;
        }
        // Without detectable auto-repeat a held key sends a release and a press with the same
        // time: released at 5000 and pressed at 5000 is a repeat, pressed at 5080 is a new press.
        const bool repeat = grab.down || grab.releasedAt == key->time;
        grab.down = true;
        if (!repeat) {
            pressed = grab.id;
        }
        // Repeats are swallowed too, though the handler hears only of the first press.
        consumed = true;
        break;
    }
    // Called after the loop: the handler may change the registrations.
    if (pressed && onPress_) {
        onPress_(*pressed);
    }
    return consumed;
}

} // namespace veltaro
