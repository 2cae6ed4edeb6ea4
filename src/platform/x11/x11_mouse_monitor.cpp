/*
 * Tells handlers about mouse button presses anywhere on the desktop. The first handler opens a
 * connection and selects raw button events, and removing the last one closes it. A socket notifier
 * wakes processEvents(), which first drains the connection and counts the presses, then calls the
 * handlers once for each press.
 */
#include "platform/x11/x11_mouse_monitor.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <vector>

namespace veltaro {

namespace {

// Buttons 4 to 7 are the scroll wheel's steps, not presses.
bool isPress(int button) {
    return button < 4 || button > 7;
}

} // namespace

X11MouseMonitor::X11MouseMonitor() : connection_(nullptr, &XCloseDisplay) {}

X11MouseMonitor::~X11MouseMonitor() {
    close();
}

std::optional<MonitorToken>
X11MouseMonitor::addGlobalMouseDownMonitor(std::function<void()> handler) {
    // Opened only when no connection exists yet. If that fails, the handler is not stored.
    if (!connection_ && !open()) {
        return std::nullopt;
    }
    const MonitorToken token = nextToken_++;
    handlers_.emplace(token, std::move(handler));
    return token;
}

void X11MouseMonitor::removeMonitor(MonitorToken token) {
    handlers_.erase(token);
    if (handlers_.empty()) {
        close();
    }
}

// Works on a local connection and stores it only after the events are selected, so an early return
// closes it and leaves connection_ empty.
bool X11MouseMonitor::open() {
    auto connection = openX11Connection();
    if (!connection) {
        return false;
    }
    Display* display = connection.get();
    int event = 0, error = 0;
    int major = 2, minor = 0;
    // The opcode is kept because processEvents() needs it to tell XInput2 events from those of
    // other extensions.
    if (!XQueryExtension(display, "XInputExtension", &inputOpcode_, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // Sends the selection to the server at once.
    XSync(display, False);
    connection_ = std::move(connection);
    notifier_ = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { processEvents(); });
    return true;
}

void X11MouseMonitor::close() {
    delete notifier_;
    notifier_ = nullptr;
    connection_.reset();
}

void X11MouseMonitor::processEvents() {
    int presses = 0;
    Display* display = connection_.get();
    // Reads until nothing is pending: events that Xlib has already queued would not make the
    // socket readable again.
    while (display != nullptr && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != inputOpcode_ ||
            !XGetEventData(display, &cookie)) {
            continue;
        }
        if (cookie.evtype == XI_RawButtonPress &&
            isPress(static_cast<const XIRawEvent*>(cookie.data)->detail)) {
            ++presses;
        }
        // Needed after each successful XGetEventData, whose data is valid only up to here.
        XFreeEventData(display, &cookie);
    }
    // A handler may remove monitors, itself among them: each is looked up before its call.
    for (int i = 0; i < presses; ++i) {
        // The tokens are copied for each press, so handlers can change the map during the walk. A
        // monitor added by a handler is called from the next counted press on.
        std::vector<MonitorToken> tokens;
        for (const auto& entry : handlers_) {
            tokens.push_back(entry.first);
        }
        for (const MonitorToken token : tokens) {
            if (const auto found = handlers_.find(token); found != handlers_.end()) {
                // A copy, so that the function outlives its map entry if it removes its own
                // monitor.
                const auto handler = found->second;
                handler();
            }
        }
    }
}

} // namespace veltaro
