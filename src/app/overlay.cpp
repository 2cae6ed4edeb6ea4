/*
 * Sizes the popup and places it near its anchor. resize() finds the screen and passes its visible
 * area to placePopup(), which does pure arithmetic.
 */
#include "app/overlay.h"

#include <algorithm>

namespace veltaro {

namespace {

constexpr double popupWidth = 470;
constexpr double edgeMargin = 8;
constexpr double pointerGap = 16;

} // namespace

Overlay::Overlay(std::unique_ptr<PopupWindow> window, Screens& screens)
    : window_(std::move(window)), screens_(screens) {}

void Overlay::resize(double height) {
    auto all = screens_.screens();
    auto holding = std::find_if(all.begin(), all.end(), [&](const Screen& screen) {
        return screen.frame.contains(anchor);
    });
    // An anchor that lies on no screen falls back to the main one.
    std::optional<Screen> screen =
        holding != all.end() ? std::optional<Screen>(*holding) : screens_.mainScreen();
    if (!screen) {
        return;
    }
    window_->setFrame(placePopup(anchor, height, screen->visibleFrame));
}

Rect placePopup(Point anchor, double height, const Rect& visibleFrame) {
    Rect bounds = visibleFrame.insetBy(edgeMargin, edgeMargin);
    double w = std::min(popupWidth, bounds.width);
    double h = std::min(height, bounds.height);
    double x = anchor.x + pointerGap;
    // With bounds.maxX() at 1192 and the anchor at x 1000, 1016 + 470 passes the edge, so x
    // becomes 514.
    if (x + w > bounds.maxX()) {
        x = anchor.x - w - pointerGap;
    }
    double y = anchor.y - pointerGap - h;
    if (y < bounds.minY()) {
        y = anchor.y + pointerGap;
    }
    // Last, for when the flipped side does not fit either; the popup may then cover the anchor.
    x = std::min(bounds.maxX() - w, std::max(bounds.minX(), x));
    y = std::min(bounds.maxY() - h, std::max(bounds.minY(), y));
    return {x, y, w, h};
}

} // namespace veltaro
