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
};

// A hash of the screen's output name: stable across launches and reorderings of the outputs,
// none for a screen without a name.
std::optional<DisplayID> displayID(const QScreen& screen);

} // namespace veltaro
