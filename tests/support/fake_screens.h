#pragma once

#include "platform/screens.h"

namespace veltaro::testing {

class FakeScreens : public Screens {
  public:
    std::vector<Screen> all;
    std::optional<Screen> main;
    Point pointer;
    bool known = true;

    std::vector<Screen> screens() override { return all; }
    std::optional<Screen> mainScreen() override { return main; }
    Point pointerLocation() override { return pointer; }
    bool pointerKnown() override { return known; }

    // One display with the same frame and visible frame; the main screen too.
    void setSingle(Rect frame) {
        all = {Screen{1, frame, frame, 1}};
        main = all.front();
    }
};

} // namespace veltaro::testing
