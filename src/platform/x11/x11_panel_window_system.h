#pragma once

#include "platform/panel_window_system.h"

namespace veltaro {

// The panel's window properties on Qt's own X connection, so that they reach the server
// before the toolkit's map request. The popup stays an X window under Wayland too
// (Xwayland), so this serves both. Does nothing without an X connection.
class X11PanelWindowSystem : public PanelWindowSystem {
  public:
    void prepareToMap(NativeWindow window, std::uint32_t background) override;
    bool composited() override;
    // X11 window managers keep a panel where it asked to be.
    void restorePosition(NativeWindow, int, int) override {}
};

} // namespace veltaro
