#pragma once

#include "platform/geometry.h"
#include "platform/popup_window.h"
#include "platform/screens.h"

#include <memory>

namespace veltaro {

// The popup panel and the point it belongs to. The controller shows, focuses and hides the
// panel itself; the overlay only sizes and places it.
class Overlay {
  public:
    Overlay(std::unique_ptr<PopupWindow> window, Screens& screens);

    PopupWindow& window() { return *window_; }
    Point anchor{};

    // Gives the panel its width and the height, both limited to the visible area of the
    // anchor's screen, and places it beside the anchor: below and to the right, flipped
    // left or up where it would leave the area. Without any screen the frame is kept.
    void resize(double height);

  private:
    std::unique_ptr<PopupWindow> window_;
    Screens& screens_;
};

// The frame resize gives the panel, in the same global space.
Rect placePopup(Point anchor, double height, const Rect& visibleFrame);

} // namespace veltaro
