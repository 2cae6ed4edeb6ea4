#include "ui/popup_panel.h"

#include "platform/common/coordinates.h"

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace veltaro {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return result;
}

} // namespace

PopupPanel::PopupPanel(QWidget* view)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Veltaro"));
    setAccessibleName(QStringLiteral("Veltaro"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The controller sets the height of each state; the content never resizes the panel.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    view->setParent(this);
    layout->addWidget(view);
    // The page preview composes through OpenGL. A panel made without it would be made anew
    // when the first preview appears: unmapped and mapped again, it would lose the keyboard
    // focus and its window states. An empty OpenGL child makes the panel right from the start.
    // (Only a window system has OpenGL; the offscreen platform of the tests has none.)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* openGL = new QOpenGLWidget(this);
        openGL->setFixedSize(0, 0);
    }
    setX11WindowState();
}

// Qt keeps the states it does not manage itself when it maps the window, so these are set
// once on the unmapped window: on every desktop, out of the task bar and pager.
void PopupPanel::setX11WindowState() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    const std::array<xcb_atom_t, 3> states{atom(connection, "_NET_WM_STATE_STICKY"),
                                           atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, states.size(), states.data());
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(connection);
}

bool PopupPanel::isVisible() {
    return suspended_ || QWidget::isVisible();
}

bool PopupPanel::isKeyWindow() {
    return isActiveWindow();
}

Rect PopupPanel::frame() {
    const auto space = GlobalSpace::current();
    return space ? space->fromQt(QRectF(geometry())) : Rect{};
}

void PopupPanel::setFrame(Rect frame) {
    if (const auto space = GlobalSpace::current()) {
        setGeometry(space->toQt(frame).toRect());
    }
}

void PopupPanel::orderFrontRegardless() {
    if (suspended_) {
        return;
    }
    show();
    raise();
}

void PopupPanel::makeKeyWindow() {
    if (suspended_) {
        activateOnResume_ = true;
        return;
    }
    raise();
    activateWindow();
}

void PopupPanel::orderOut() {
    suspended_ = false;
    hide();
}

bool PopupPanel::suspend() {
    if (suspended_ || !QWidget::isVisible()) {
        return false;
    }
    activateOnResume_ = isActiveWindow();
    hide();
    suspended_ = true;
    return true;
}

void PopupPanel::resume() {
    if (!suspended_) {
        return;
    }
    suspended_ = false;
    orderFrontRegardless();
    if (activateOnResume_) {
        makeKeyWindow();
    }
}

} // namespace veltaro
