/*
 * Passes on the screens Qt reports, with each visible frame recomputed from the struts that panels
 * reserve. A screen is matched to its QScreen, measured in device pixels for the strut arithmetic,
 * then brought back to Qt's units and to global space. One without a match, or asked for when Qt's
 * X11 interface or the global space is missing, comes back unchanged.
 */
#include "platform/x11/x11_screens.h"

#include "platform/common/coordinates.h"
#include "platform/x11/x11_work_areas.h"

#include <QGuiApplication>
#include <QScreen>
#include <X11/Xlib.h>
#include <cmath>

namespace veltaro {

X11Screens::X11Screens(QtScreens& screens) : qtScreens_(screens) {}

std::vector<Screen> X11Screens::screens() {
    std::vector<Screen> result = qtScreens_.screens();
    for (Screen& screen : result) {
        screen = withWorkArea(screen);
    }
    return result;
}

std::optional<Screen> X11Screens::mainScreen() {
    auto screen = qtScreens_.mainScreen();
    return screen ? std::optional(withWorkArea(*screen)) : std::nullopt;
}

Point X11Screens::pointerLocation() {
    return qtScreens_.pointerLocation();
}

// The monitor in device pixels is the Qt screen's geometry times its pixel ratio; the insets
// the struts leave come back in Qt's units.
Screen X11Screens::withWorkArea(Screen screen) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto space = GlobalSpace::current();
    if (!x11 || !space) {
        return screen;
    }
    for (const QScreen* qtScreen : QGuiApplication::screens()) {
        const QRect geometry = qtScreen->geometry();
        // The frame is the only link between the two lists. Qt's geometry is converted first,
        // since screen.frame is in global space.
        if (space->fromQt(QRectF(geometry)) != screen.frame) {
            continue;
        }
        xcb_connection_t* connection = x11->connection();
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // The struts and the root size below are taken from the display's default screen.
        for (int i = 0; i < DefaultScreen(x11->display()) && roots.rem; ++i) {
            xcb_screen_next(&roots);
        }
        const double ratio = qtScreen->devicePixelRatio();
        const auto device = [ratio](int value) {
            return static_cast<std::int32_t>(std::lround(value * ratio));
        };
        const MonitorArea monitor{device(geometry.x()), device(geometry.y()),
                                  device(geometry.width()), device(geometry.height())};
        const MonitorArea work =
            workArea(monitor, struts(connection, *roots.data), roots.data->width_in_pixels,
                     roots.data->height_in_pixels);
        // Only the offset within the monitor is scaled back, so its Qt origin is kept. At ratio 2,
        // a panel of 60 device pixels along the top lowers the visible top by 30 Qt units.
        const QRectF visible(geometry.x() + (work.x - monitor.x) / ratio,
                             geometry.y() + (work.y - monitor.y) / ratio, work.width / ratio,
                             work.height / ratio);
        // Qt's own area, from _NET_WORKAREA, still counts where it is narrower (one monitor).
        screen.visibleFrame = space->fromQt(visible.intersected(space->toQt(screen.visibleFrame)));
        return screen;
    }
    return screen;
}

} // namespace veltaro
