/*
 * Asks the compositor first and the fallback only when that answer is missing, separately for
 * process and class, so the two can come from different sources.
 */
#include "platform/wayland/compositor_workspace.h"

namespace veltaro {

std::optional<Pid> CompositorWorkspace::frontmostProcessID() {
    if (const auto window = compositor_.focusedWindow(); window && window->pid) {
        return window->pid;
    }
    return fallback_.frontmostProcessID();
}

std::optional<WindowClass> CompositorWorkspace::frontmostWindowClass() {
    if (const auto window = compositor_.focusedWindow(); window && window->windowClass) {
        return window->windowClass;
    }
    return fallback_.frontmostWindowClass();
}

} // namespace veltaro
