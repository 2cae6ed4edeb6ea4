#include "platform/wayland/window_relative_accessibility.h"

namespace veltaro {

std::optional<Element> WindowRelativeAccessibility::elementAtPosition(const Element& application,
                                                                      float x, float y) {
    const auto surface = focusedSurface_();
    // Upper-left space: the surface's minimum edges are inside, its maximum edges outside.
    if (!surface || x < surface->minX() || y < surface->minY() || x >= surface->maxX() ||
        y >= surface->maxY()) {
        return std::nullopt;
    }
    return accessibility_.elementAtPosition(application, x - static_cast<float>(surface->x),
                                            y - static_cast<float>(surface->y));
}

} // namespace veltaro
