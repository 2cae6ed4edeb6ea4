/*
 * Captures a part of one display, given relative to that display's corner. capture looks the
 * display up, moves the part into desktop coordinates and asks KWin for just that area; when KWin
 * gives nothing, it takes the portal's image instead. Either image goes to desktopBand with
 * placements that match what it shows. The mutex is held throughout, so captures run one after
 * another.
 */
#include "platform/wayland/wayland_screen_capture.h"

#include "platform/common/hidden_own_windows.h"
#include "platform/common/qt_screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <string>

namespace veltaro {

WaylandScreenCapture::WaylandScreenCapture(std::shared_ptr<ScreenshotPortal> portal,
                                           std::function<std::vector<DisplayPlacement>()> displays,
                                           OwnWindowsHider hider)
    : portal_(std::move(portal)), displays_(std::move(displays)), hider_(std::move(hider)) {}

Result<std::vector<DisplayID>> WaylandScreenCapture::shareableDisplays() {
    if (!portal_->available()) {
        return PlatformError{"The desktop offers no screenshots (no Screenshot portal)"};
    }
    std::vector<DisplayID> displays;
    for (const DisplayPlacement& placement : displays_()) {
        displays.push_back(placement.displayID);
    }
    return displays;
}

Result<Image> WaylandScreenCapture::capture(DisplayID display, Rect source, int widthPixels,
                                            int heightPixels) {
    const std::lock_guard lock(mutex_);
    const std::vector<DisplayPlacement> displays = displays_();
    const auto placement = std::find_if(displays.begin(), displays.end(),
                                        [&](const auto& p) { return p.displayID == display; });
    if (placement == displays.end()) {
        return PlatformError{"No display " + std::to_string(display) + " to capture"};
    }
    const Rect& frame = placement->frame;
    // Clips the source to the display, then shifts it by the display's origin. On a display at x
    // 1920 and 1920 wide, a source from -10 to 200 gives x 1920 and width 200. One from 2000 to
    // 2100 gives width -80, which the check below keeps from KWin.
    const Rect area{frame.x + std::max(0.0, source.minX()), frame.y + std::max(0.0, source.minY()),
                    std::min(frame.width, source.maxX()) - std::max(0.0, source.minX()),
                    std::min(frame.height, source.maxY()) - std::max(0.0, source.minY())};
    // Created before either image is requested and in scope until the return, so it spans the KWin
    // attempt and the portal's.
    const HiddenOwnWindows hidden(hider_);
    if (area.width > 0 && area.height > 0) {
        if (auto band = kwin_.area(area)) {
            // The area is a desktop of its own, of one display.
            return desktopBand(band.value(), {{display, area}}, display,
                               {0, 0, area.width, area.height}, widthPixels, heightPixels);
        }
    }
    auto desktop = portal_->take();
    if (!desktop) {
        return desktop.error();
    }
    return desktopBand(desktop.value(), displays, display, source, widthPixels, heightPixels);
}

std::vector<DisplayPlacement> qtDisplayPlacements() {
    std::vector<DisplayPlacement> placements;
    const auto read = [&placements] {
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (const auto id = displayID(*screen)) {
                const QRect frame = screen->geometry();
                placements.push_back({*id, Rect{double(frame.x()), double(frame.y()),
                                                double(frame.width()), double(frame.height())}});
            }
        }
    };
    // A blocking queued call from the main thread to itself would deadlock, so that thread reads
    // directly. Other threads wait until the read is done, which is why the lambda may fill a
    // local vector by reference.
    if (QThread::currentThread() == qApp->thread()) {
        read();
    } else {
        QMetaObject::invokeMethod(qApp, read, Qt::BlockingQueuedConnection);
    }
    return placements;
}

} // namespace veltaro
