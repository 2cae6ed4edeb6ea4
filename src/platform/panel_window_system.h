#pragma once

#include "platform/native_window.h"

#include <cstdint>

namespace veltaro {

// What the window system is told about the popup panel beyond what the toolkit says itself,
// and what the panel asks of it. Main thread.
class PanelWindowSystem {
  public:
    virtual ~PanelWindowSystem() = default;

    // Called before each map of the unmapped window: window managers forget a window's states
    // when it is unmapped. Keeps the panel on every desktop and out of task bars, pagers and
    // window switchers, and has the window system fill it with the card's colour (opaque
    // 0xRRGGBB) until the panel has drawn itself: a window that composes through OpenGL
    // shows its first frame only a moment after it maps.
    virtual void prepareToMap(NativeWindow window, std::uint32_t background) = 0;
    // Whether a compositor blends translucent pixels with what lies behind; without one they
    // show black, and the panel cuts its rounded corners out of its shape instead.
    virtual bool composited() = 0;
    // Called when the shown panel turns up elsewhere than where it was put, at (x, y) of the
    // window system's own pixels: a window manager that places floating windows itself (sway
    // centres them at every map and resize) is asked to move it back, where it can be.
    virtual void restorePosition(NativeWindow window, int x, int y) = 0;
};

} // namespace veltaro
