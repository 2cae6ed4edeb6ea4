/*
 * Finds the place for a popup by trying the pointer, then the focused window, then the main
 * screen. Each pointerLocation() also refreshes pointerKnown_ and focusedSurface_, so the other
 * two queries describe that call. The mutex covers only the surface, which other threads read.
 */
#include "platform/wayland/compositor_screens.h"

#include "platform/common/coordinates.h"

namespace veltaro {

Point CompositorScreens::pointerLocation() {
    const auto space = GlobalSpace::current();
    const auto pointer = compositor_.pointer();
    const auto window = compositor_.focusedWindow();
    const Rect* frame = window && window->frame ? &*window->frame : nullptr;
    {
        std::lock_guard lock(mutex_);
        focusedSurface_.reset();
        // The compositor's space is Qt's on Xwayland; accessibility's has its origin at the
        // primary display's top-left corner.
        if (frame && space) {
            const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
            // With the primary display's corner at (1920, 0), a window at (2000, 100) becomes (80,
            // 100).
            focusedSurface_ =
                Rect{frame->x - corner.x(), frame->y - corner.y(), frame->width, frame->height};
        }
    }
    pointerKnown_ = pointer && space;
    if (pointerKnown_) {
        return space->fromQtPixel(QPoint(static_cast<int>(pointer->x), static_cast<int>(pointer->y)));
    }
    if (frame && space) {
        const Rect inSpace = space->fromQt(QRectF(frame->x, frame->y, frame->width, frame->height));
        return {inSpace.midX(), inSpace.midY()};
    }
    if (const auto screen = displays_.mainScreen()) {
        return {screen->visibleFrame.midX(), screen->visibleFrame.midY()};
    }
    return {};
}

std::optional<Rect> CompositorScreens::lastFocusedSurface() {
    std::lock_guard lock(mutex_);
    return focusedSurface_;
}

} // namespace veltaro
