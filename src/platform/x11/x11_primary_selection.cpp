/*
 * Reads the text of the PRIMARY selection, finds the process that owns it, and tells from the
 * mouse buttons whether the selection may still be growing. The three public calls take the same
 * mutex, since they share one X connection and the reader built on it. The owner's process is
 * looked up first in the server's client records and then in a window property, which depends on
 * the client having set it. Without a connection each call gives its empty answer.
 */
#include "platform/x11/x11_primary_selection.h"

#include "platform/x11/x11_selection_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <chrono>
#include <cstdlib>
#include <xcb/xcb.h>

namespace veltaro {

namespace {

// The mutex is held during the read, so other calls on this object may wait this long.
constexpr auto readTimeout = std::chrono::seconds(1);
constexpr std::size_t textLimit = 64 * 1024 * 1024;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::optional<Pid> pidFromServer(Display* display, Window window) {
    int event = 0, error = 0;
    // Without the extension the caller falls back to the window property.
    if (!XResQueryExtension(display, &event, &error)) {
        return std::nullopt;
    }
    XResClientIdSpec client{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &client, &count, &values) != Success) {
        return std::nullopt;
    }
    std::optional<Pid> pid;
    for (long i = 0; i < count && !pid; ++i) {
        // A value that holds no process ID gives no positive number and is passed over.
        if (const pid_t found = XResGetClientPid(&values[i]); found > 0) {
            pid = found;
        }
    }
    XResClientIdsDestroy(count, values);
    return pid;
}

// Through XCB replies: a window that vanishes meanwhile gives an error reply here, never
// a call of Xlib's error handler.
std::optional<Pid> pidFromWindowProperty(Display* display, Window window) {
    // This is the display's own connection seen through XCB; it must not be disconnected here.
    xcb_connection_t* connection = XGetXCBConnection(display);
    const auto pidAtom = static_cast<xcb_atom_t>(XInternAtom(display, "_NET_WM_PID", False));
    auto current = static_cast<xcb_window_t>(window);
    while (current != XCB_NONE) {
        Reply<xcb_get_property_reply_t> property(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, current, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr),
            &std::free);
        // Format 32 with four bytes means one 32-bit value. A window without the property answers
        // with format 0, and the search moves to its parent.
        if (property && property->format == 32 &&
            xcb_get_property_value_length(property.get()) == 4) {
            return static_cast<Pid>(
                *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())));
        }
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr),
            &std::free);
        // The root itself is not asked. For an owner inside a client window inside a frame, three
        // windows are looked at before this gives up. A null reply means the window has gone.
        if (!tree || tree->parent == tree->root) {
            return std::nullopt;
        }
        current = tree->parent;
    }
    return std::nullopt;
}

} // namespace

X11PrimarySelection::X11PrimarySelection() : connection_(openX11Connection()) {
    if (connection_) {
        reader_ = std::make_unique<SelectionReader>(connection_.get(), "PRIMARY");
    }
}

// Defined here because the unique_ptr needs the complete SelectionReader, which the header only
// declares.
X11PrimarySelection::~X11PrimarySelection() = default;

std::optional<Pid> X11PrimarySelection::ownerProcessID() {
    std::lock_guard lock(mutex_);
    if (!connection_) {
        return std::nullopt;
    }
    Display* display = connection_.get();
    const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
    if (owner == None) {
        return std::nullopt;
    }
    if (auto pid = pidFromServer(display, owner)) {
        return pid;
    }
    return pidFromWindowProperty(display, owner);
}

bool X11PrimarySelection::selectionInProgress() {
    std::lock_guard lock(mutex_);
    if (!connection_) {
        return false;
    }
    Display* display = connection_.get();
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    // Shift is not looked at: both shortcuts hold it while the selection is read.
    constexpr unsigned int growing =
        Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    // With the left button and Shift held the mask is 0x101; anding it with 0x1f00 leaves 0x100,
    // so a selection is in progress. Shift alone gives 0.
    return (mask & growing) != 0;
}

std::optional<std::string> X11PrimarySelection::text() {
    std::lock_guard lock(mutex_);
    if (!reader_) {
        return std::nullopt;
    }
    const auto data =
        reader_->read("UTF8_STRING", std::chrono::steady_clock::now() + readTimeout, textLimit);
    // A read that failed and one that brought no data both end as nullopt.
    if (!data || !data.value()) {
        return std::nullopt;
    }
    return std::string(data.value()->begin(), data.value()->end());
}

} // namespace veltaro
