#pragma once

#include "platform/x11/x11_monitors.h"

#include <vector>
#include <xcb/xcb.h>

namespace veltaro {

// The space a panel or dock reserves along the edges of the root window, in device pixels
// (_NET_WM_STRUT_PARTIAL): how far from each edge, and along which stretch of it.
struct Strut {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    std::int32_t leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    std::int32_t topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};

// The struts of the windows the window manager manages (_NET_CLIENT_LIST): the partial
// ones, or a window's whole-edge _NET_WM_STRUT.
std::vector<Strut> struts(xcb_connection_t* connection, const xcb_screen_t& screen);

// The part of the monitor that no strut reserves: a strut counts for a monitor where its
// band along the root window's edge overlaps it. One work area per monitor, as no single
// _NET_WORKAREA of the whole desktop can say for monitors of their own panels.
MonitorArea workArea(const MonitorArea& monitor, const std::vector<Strut>& struts,
                     std::int32_t rootWidth, std::int32_t rootHeight);

} // namespace veltaro
