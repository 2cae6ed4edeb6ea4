#pragma once

#include "platform/screens.h"

class QScreen;

namespace veltaro {

// The screens and the pointer as Qt sees them, in the lower-left global space.
class QtScreens : public Screens {
  public:
    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;
    Point pointerLocation() override;
    // Qt's pointer is the X server's; on Xwayland it only moves over X11 windows, so this
    // holds on X11 alone.
    bool pointerKnown() override { return true; }
};

// A hash of the screen's output name: stable across launches and reorderings of the outputs,
// none for a screen without a name.
std::optional<DisplayID> displayID(const QScreen& screen);

} // namespace veltaro
