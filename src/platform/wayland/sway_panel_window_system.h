#pragma once

#include "platform/panel_window_system.h"
#include "platform/wayland/sway_compositor.h"

namespace veltaro {

// The popup panel, an Xwayland window, in sway: sway focuses each window it maps and centres
// floating ones at every map and resize, where the panel must show without taking the focus
// (the copy keystroke goes to the focused window) and next to the focused window. So sway is
// told at the start not to focus this process's new windows, and asked to move the panel
// back whenever it moved it. The rest is X11's.
class SwayPanelWindowSystem final : public PanelWindowSystem {
  public:
    SwayPanelWindowSystem(PanelWindowSystem& x11, SwayCompositor& sway);

    void prepareToMap(NativeWindow window, std::uint32_t background) override {
        x11_.prepareToMap(window, background);
    }
    bool composited() override { return x11_.composited(); }
    void restorePosition(NativeWindow window, int x, int y) override;

  private:
    PanelWindowSystem& x11_;
    SwayCompositor& sway_;
};

} // namespace veltaro
