#pragma once

#include "platform/screens.h"

#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {

// An area of the root window, in device pixels.
struct MonitorArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

struct Monitor {
    DisplayID displayID = 0; // displayIDOfName of the RandR monitor's name
    MonitorArea area;
};

// The RandR monitors of the screen. Without them the whole root window is the one display,
// under the identifier of an empty name.
std::vector<Monitor> monitors(xcb_connection_t* connection, const xcb_screen_t& screen);

} // namespace veltaro
