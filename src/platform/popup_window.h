#pragma once

#include "platform/geometry.h"

namespace veltaro {

// The floating popup panel. It shows without taking focus and floats above other windows.
// Main thread.
class PopupWindow {
  public:
    virtual ~PopupWindow() = default;

    virtual bool isVisible() = 0;
    virtual bool isKeyWindow() = 0;
    virtual Rect frame() = 0; // global space, lower-left origin
    virtual void setFrame(Rect frame) = 0;
    // Shows the panel above other windows without activating the application.
    virtual void orderFrontRegardless() = 0;
    // Gives the panel keyboard focus.
    virtual void makeKeyWindow() = 0;
    virtual void orderOut() = 0;
};

} // namespace veltaro
