#include "platform/x11/x11_monitors.h"

#include <cstdlib>
#include <memory>
#include <xcb/randr.h>

namespace veltaro {

std::vector<MonitorArea> monitorAreas(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const MonitorArea root{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    const std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> reply(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen.root, 1),
                                     nullptr),
        &std::free);
    if (!reply || reply->nMonitors == 0) {
        return {root};
    }
    std::vector<MonitorArea> areas;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const MonitorArea area{it.data->x, it.data->y, it.data->width, it.data->height};
        if (it.data->primary) {
            areas.insert(areas.begin(), area);
        } else {
            areas.push_back(area);
        }
    }
    return areas;
}

} // namespace veltaro
