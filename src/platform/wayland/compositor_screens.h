#pragma once

#include "platform/screens.h"
#include "platform/wayland/compositor.h"

#include <mutex>
#include <optional>

namespace veltaro {

// The displays as Qt sees them, and the pointer as the compositor tells it: Qt's own pointer
// is Xwayland's, which moves only over X11 windows. Where the compositor does not tell it,
// the pointer's stand-in is the middle of the focused window, else the middle of the active
// screen, and nothing is read around it. Main thread, but for lastFocusedSurface().
class CompositorScreens final : public Screens {
  public:
    CompositorScreens(Screens& displays, Compositor& compositor)
        : displays_(displays), compositor_(compositor) {}

    std::vector<Screen> screens() override { return displays_.screens(); }
    std::optional<Screen> mainScreen() override { return displays_.mainScreen(); }
    Point pointerLocation() override;
    // Whether the last pointerLocation() was the pointer.
    bool pointerKnown() override { return pointerKnown_; }

    // The focused window's surface, as of the last pointerLocation(), in the upper-left
    // global space that accessibility uses (the primary display's top-left corner is the
    // origin, y down); none when the compositor did not tell it. Any thread.
    std::optional<Rect> lastFocusedSurface();

  private:
    Screens& displays_;
    Compositor& compositor_;
    bool pointerKnown_ = false;
    std::mutex mutex_;
    std::optional<Rect> focusedSurface_;
};

} // namespace veltaro
