#pragma once

#include "platform/screens.h"

#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {

// A monitor's area of the root window, in device pixels.
struct MonitorArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The monitors of the screen, the primary one first and the others in the server's order,
// as Qt lists its screens: a monitor's DisplayID is its index here. Without RandR monitors
// the whole root window is the one display.
std::vector<MonitorArea> monitorAreas(xcb_connection_t* connection, const xcb_screen_t& screen);

} // namespace veltaro
