#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace veltaro {

using DisplayID = std::uint32_t;

struct Screen {
    std::optional<DisplayID> displayID; // none when the platform gives no usable identifier
    Rect frame;                         // the whole display
    Rect visibleFrame;                  // without panels and docks
    double scale = 1;                   // pixels per point
    friend bool operator==(const Screen&, const Screen&) = default;
};

class Screens {
  public:
    virtual ~Screens() = default;

    // The displays in the platform's order, the primary one first.
    virtual std::vector<Screen> screens() = 0;
    virtual std::optional<Screen> mainScreen() = 0;
    // The pointer; where the desktop does not tell it, the place where a popup belongs
    // instead (the focused window, else the middle of the active screen).
    virtual Point pointerLocation() = 0;
    // Whether pointerLocation() is the pointer itself: only then is there anything to read
    // around it.
    virtual bool pointerKnown() = 0;
};

} // namespace veltaro
