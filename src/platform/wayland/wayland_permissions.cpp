/*
 * Hands the accessibility request to switchAccessibilityOn and uses no state of its own.
 */
#include "platform/wayland/wayland_permissions.h"

#include "platform/common/accessibility_switch.h"

namespace veltaro {

void WaylandPermissions::requestAccessibilityWithPrompt() {
    switchAccessibilityOn();
}

} // namespace veltaro
