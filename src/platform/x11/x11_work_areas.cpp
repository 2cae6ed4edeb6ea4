/*
 * Works out which part of each monitor is left for ordinary windows once the bands reserved by
 * panels are taken away. The struts function queries the X server for the reservations, and
 * workArea then applies them to one monitor by arithmetic alone, so a single list can serve
 * several monitors. Struts are measured from the edges of the root window, not of a monitor, which
 * is why workArea needs the root's size.
 */
#include "platform/x11/x11_work_areas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace veltaro {

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    // A failed request yields no atom.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    // A property of another type still gets a reply, with its real type and no value, so the type
    // is compared here. A window that is gone or lacks the property gives an empty list as well.
    if (!reply || reply->format != 32 || reply->type != type) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 48 bytes make 12 values. They are copied out before the reply is
    // freed.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether [start, end] (inclusive, as struts give them) meets [from, from + length).
bool meets(std::int32_t start, std::int32_t end, std::int32_t from, std::int32_t length) {
    // For a monitor from 0 with length 1080, a band 0 to 1079 meets it, while one starting at 1080
    // does not.
    return start < from + length && end >= from;
}

} // namespace

std::vector<Strut> struts(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_atom_t partial = atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = atom(connection, "_NET_WM_STRUT");
    std::vector<Strut> result;
    for (const std::uint32_t window : cardinals(
             connection, screen.root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        const auto v = cardinals(connection, window, partial, XCB_ATOM_CARDINAL);
        // Four depths come first, then a start and end pair for each edge, in the order of Strut's
        // fields. A window with this property skips the older one below, so it is not counted
        // twice.
        if (v.size() >= 12) {
            const auto i = [&](std::size_t k) { return static_cast<std::int32_t>(v[k]); };
            result.push_back(
                {i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11)});
            continue;
        }
        const auto w = cardinals(connection, window, whole, XCB_ATOM_CARDINAL);
        if (w.size() >= 4) {
            // Ends are inclusive, hence the minus one: a root 1080 high gives the stretch 0 to
            // 1079, the full edge.
            const std::int32_t height = screen.height_in_pixels - 1;
            const std::int32_t width = screen.width_in_pixels - 1;
            result.push_back({static_cast<std::int32_t>(w[0]), static_cast<std::int32_t>(w[1]),
                              static_cast<std::int32_t>(w[2]), static_cast<std::int32_t>(w[3]), 0,
                              height, 0, height, 0, width, 0, width});
        }
    }
    return result;
}

MonitorArea workArea(const MonitorArea& monitor, const std::vector<Strut>& struts,
                     std::int32_t rootWidth, std::int32_t rootHeight) {
    std::int32_t left = monitor.x;
    std::int32_t top = monitor.y;
    std::int32_t right = monitor.x + monitor.width;
    std::int32_t bottom = monitor.y + monitor.height;
    for (const Strut& s : struts) {
        // Each band runs from the root window's edge inwards; it counts where it reaches
        // into the monitor.
        if (s.left > monitor.x && meets(s.leftStartY, s.leftEndY, monitor.y, monitor.height)) {
            // Taking the larger value means panels on the same edge overlap and do not add up:
            // depths of 30 and 40 reserve 40.
            left = std::max(left, s.left);
        }
        // With a root 3840 wide, a right strut of 50 starts at 3790: it cuts a monitor spanning
        // 1920 to 3840, but not one spanning 0 to 1920. The test for a positive depth keeps an
        // absent strut from clipping a monitor that extends past the root.
        if (rootWidth - s.right < monitor.x + monitor.width && s.right > 0 &&
            meets(s.rightStartY, s.rightEndY, monitor.y, monitor.height)) {
            right = std::min(right, rootWidth - s.right);
        }
        if (s.top > monitor.y && meets(s.topStartX, s.topEndX, monitor.x, monitor.width)) {
            top = std::max(top, s.top);
        }
        if (rootHeight - s.bottom < monitor.y + monitor.height && s.bottom > 0 &&
            meets(s.bottomStartX, s.bottomEndX, monitor.x, monitor.width)) {
            bottom = std::min(bottom, rootHeight - s.bottom);
        }
    }
    if (right <= left || bottom <= top) {
        // Panels that leave nothing: the whole monitor, rather than no place at all.
        return monitor;
    }
    // Turns edges back into a size: a 1920 by 1080 monitor at the origin with a top strut of 30
    // gives 0, 30, 1920, 1050.
    return {left, top, right - left, bottom - top};
}

} // namespace veltaro
