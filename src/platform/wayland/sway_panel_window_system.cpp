#include "platform/wayland/sway_panel_window_system.h"

#include <unistd.h>

namespace veltaro {

SwayPanelWindowSystem::SwayPanelWindowSystem(PanelWindowSystem& x11, SwayCompositor& sway)
    : x11_(x11), sway_(sway) {
    // sway forgets the rule when its configuration is reloaded.
    sway_.runCommand("no_focus [pid=" + std::to_string(getpid()) + "]");
}

// Xwayland's pixels are sway's layout's; `id` names an Xwayland window by its X11 id.
void SwayPanelWindowSystem::restorePosition(NativeWindow window, int x, int y) {
    sway_.runCommand("[id=" + std::to_string(window) + "] move absolute position " +
                     std::to_string(x) + " " + std::to_string(y));
}

} // namespace veltaro
