/*
 * Lists the monitors with their place on the root window and an identifier derived from their
 * name. One RandR request gives the areas, and a further round trip for each monitor resolves its
 * name.
 */
#include "platform/x11/x11_monitors.h"

#include "platform/common/display_id.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/randr.h>

namespace veltaro {

namespace {

// XCB replies are allocated with malloc and belong to the caller, so they are released with free.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
        &std::free);
    // The name in the reply has no terminating zero, so its length must be passed.
    return reply ? std::string(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()))
                 : std::string();
}

} // namespace

std::vector<Monitor> monitors(xcb_connection_t* connection, const xcb_screen_t& screen) {
    // The final 1 asks for active monitors only.
    const Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen.root, 1),
                                     nullptr),
        &std::free);
    // No reply or no monitors: the result still has one entry, so callers always find a display.
    if (!reply || reply->nMonitors == 0) {
        return {{displayIDOfName(""), {0, 0, screen.width_in_pixels, screen.height_in_pixels}}};
    }
    std::vector<Monitor> result;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        result.push_back({displayIDOfName(atomName(connection, it.data->name)),
                          {it.data->x, it.data->y, it.data->width, it.data->height}});
    }
    return result;
}

} // namespace veltaro
