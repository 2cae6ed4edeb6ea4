/*
 * Answers which window is active, with its process and class, by asking the X server over a
 * connection of its own, and passes addresses to the desktop's opener. The constructor looks up
 * the root window and the atoms once, and the later queries depend on them. Both frontmost queries
 * start from activeWindow and read a property of the window it names. Nothing is cached between
 * calls, so two calls in a row can describe different windows.
 */
#include "platform/x11/x11_workspace.h"

#include "platform/common/watched_process.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace veltaro {

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes the reply and drops an error, which the connection would otherwise queue as an event
// that nobody reads.
template <class T> Reply<T> take(T* reply, xcb_generic_error_t* error) {
    std::free(error);
    return {reply, &std::free};
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_generic_error_t* error = nullptr;
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = take(xcb_intern_atom_reply(connection, cookie, &error), error);
    return reply ? reply->atom : XCB_NONE;
}

} // namespace

X11Workspace::X11Workspace() : connection_(xcb_connect(nullptr, nullptr)) {
    // The result of xcb_connect is never null, even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(connection_))
        return;
    // This is the root of the first screen in the server's list.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    activeWindow_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
    windowPid_ = internAtom(connection_, "_NET_WM_PID");
}

X11Workspace::~X11Workspace() {
    // A connection that failed to open must be released this way too.
    xcb_disconnect(connection_);
}

std::optional<std::uint32_t> X11Workspace::cardinal(xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type) {
    xcb_generic_error_t* error = nullptr;
    const auto cookie = xcb_get_property(connection_, 0, window, property, type, 0, 1);
    const auto reply = take(xcb_get_property_reply(connection_, cookie, &error), error);
    // Only one 32-bit unit was requested. A property that exists but is empty has length 0 and is
    // refused here, before the value is read.
    if (!reply || reply->type != type || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::optional<xcb_window_t> X11Workspace::activeWindow() {
    if (root_ == XCB_NONE || activeWindow_ == XCB_NONE)
        return std::nullopt;
    const auto window = cardinal(root_, activeWindow_, XCB_ATOM_WINDOW);
    // The window manager may set the property to None when no window is active.
    if (!window || *window == XCB_NONE)
        return std::nullopt;
    return *window;
}

std::optional<Pid> X11Workspace::frontmostProcessID() {
    const auto window = activeWindow();
    if (!window || windowPid_ == XCB_NONE)
        return std::nullopt;
    // A window that has just been destroyed answers with an error, read here as no reply.
    const auto pid = cardinal(*window, windowPid_, XCB_ATOM_CARDINAL);
    // The range is checked before the cast: if Pid is a signed 32-bit type, 2147483648 would not
    // fit and is refused. Zero is no process of a client.
    if (!pid || *pid == 0 || *pid > static_cast<std::uint32_t>(std::numeric_limits<Pid>::max()))
        return std::nullopt;
    return static_cast<Pid>(*pid);
}

std::optional<WindowClass> X11Workspace::frontmostWindowClass() {
    const auto window = activeWindow();
    if (!window)
        return std::nullopt;
    // That makes 4096 bytes at most.
    constexpr std::uint32_t longestClass = 1024; // in 32-bit units
    xcb_generic_error_t* error = nullptr;
    const auto cookie = xcb_get_property(connection_, 0, *window, XCB_ATOM_WM_CLASS,
                                         XCB_ATOM_STRING, 0, longestClass);
    const auto reply = take(xcb_get_property_reply(connection_, cookie, &error), error);
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8)
        return std::nullopt;
    // Two strings, each ending in a NUL: the instance, then the class.
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // Built with an explicit length, since a plain C string would stop at the first NUL and lose
    // the class.
    const std::string value(bytes,
                            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    const std::size_t end = value.find('\0');
    // Without a separator the whole text counts as the instance and the class stays empty.
    if (end == std::string::npos)
        return WindowClass{value, {}};
    const std::string name = value.substr(end + 1);
    // For xterm, NUL, XTerm, NUL the first NUL is at 5, so the instance is xterm, and the rest is
    // cut at its own NUL to XTerm. A missing final NUL is accepted, as the search then finds no
    // end and the whole rest is kept.
    return WindowClass{value.substr(0, end), name.substr(0, name.find('\0'))};
}

bool X11Workspace::openURL(const std::string& url, std::function<void()> failedLater) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    // Strict parsing rejects a malformed address instead of repairing it. Text such as
    // example.org/page parses as a relative address without a scheme and is refused too.
    if (!address.isValid() || address.scheme().isEmpty()) {
        return false;
    }
    // xdg-open, which Qt would start too, ends in failure when no handler takes the address;
    // Qt starts it detached and never sees that, so it is started and watched here.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // On this path the caller gets Qt's immediate result only; failedLater is not called.
        return QDesktopServices::openUrl(address);
    }
    // The encoded form goes over as one argument, with a space written as %20. As a scheme is
    // required, it begins with a letter and cannot be taken for an option.
    return startWatchedProcess(opener.toStdString(), {address.toEncoded().toStdString()},
                               std::move(failedLater));
}

void X11Workspace::terminate() {
    // Asks the event loop to end and returns, so code after the call still runs; without a running
    // loop it has no effect.
    QCoreApplication::quit();
}

} // namespace veltaro
