/*
 * Turns a request for the accessibility permission into a call of switchAccessibilityOn().
 */
#include "platform/x11/x11_permissions.h"

#include "platform/common/accessibility_switch.h"

namespace veltaro {

void X11Permissions::requestAccessibilityWithPrompt() {
    switchAccessibilityOn();
}

} // namespace veltaro
