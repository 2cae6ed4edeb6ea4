/*
 * Answers questions about X windows by walking the server's window tree: which children of the
 * root show a process's windows in an area, which top-level windows hold given ones, and whether
 * any is viewable. Each helper sends one request and waits for its reply, so the cost grows with
 * the number of windows. Windows may vanish between requests; a failed reply then reads as no
 * children, no process, not viewable or no overlap.
 */
#include "platform/x11/own_windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace veltaro {

namespace {

// XCB returns replies in malloc'ed memory that the caller must free; this owner does so on every
// path.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 1 asks for an existing atom only, so a name that nobody has interned gives XCB_ATOM_NONE
    // rather than a new atom.
    const auto answer = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_window_t> children(xcb_connection_t* connection, xcb_window_t window) {
    const auto tree =
        reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

bool hasProcess(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom,
                pid_t process) {
    const auto property = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // Format and length are checked before the value is read as one 32-bit number. A window
    // without the property fails here, since its reply has format 0.
    return property && property->format == 32 &&
           xcb_get_property_value_length(property.get()) == 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) ==
               static_cast<std::uint32_t>(process);
}

bool viewable(xcb_connection_t* connection, xcb_window_t window) {
    const auto attributes = reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool overlaps(xcb_connection_t* connection, xcb_window_t window, const MonitorArea& area) {
    const auto geometry =
        reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) {
        return false;
    }
    // X gives the position of the border's outer corner but a size without the border, hence two
    // borders per axis: x 10, width 100 and border 2 end at 114. An area that starts at 114 only
    // touches the window and does not overlap it.
    const int border = geometry->border_width;
    const int left = geometry->x;
    const int top = geometry->y;
    const int right = left + geometry->width + 2 * border;
    const int bottom = top + geometry->height + 2 * border;
    return std::max(left, area.x) < std::min(right, area.x + area.width) &&
           std::max(top, area.y) < std::min(bottom, area.y + area.height);
}

} // namespace

std::vector<xcb_window_t> viewableWindowsOf(pid_t process, xcb_connection_t* connection,
                                            xcb_window_t root, const MonitorArea& area) {
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    std::vector<xcb_window_t> windows;
    for (const xcb_window_t window : children(connection, root)) {
        if (!viewable(connection, window) || !overlaps(connection, window, area)) {
            continue;
        }
        // A window manager may put an application's window inside a frame of its own, so the
        // process is looked for one level down as well. The root's child, frame or not, is what
        // gets returned.
        const std::vector<xcb_window_t> framed = children(connection, window);
        if (hasProcess(connection, window, pidAtom, process) ||
            std::any_of(framed.begin(), framed.end(), [&](xcb_window_t child) {
                return hasProcess(connection, child, pidAtom, process);
            })) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::vector<NativeWindow> withTopLevels(xcb_connection_t* connection,
                                        const std::vector<NativeWindow>& windows) {
    std::vector<NativeWindow> result = windows;
    for (const NativeWindow window : windows) {
        auto current = static_cast<xcb_window_t>(window);
        for (;;) {
            const auto tree = reply(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr));
            // The climb ends at a child of the root, at the root itself, or where a window no
            // longer answers.
            if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) {
                break;
            }
            current = tree->parent;
        }
        // Windows that share a frame add it once: 5 and 6 inside 9 give 5, 6, 9. A window that is
        // already top-level adds nothing.
        if (std::find(result.begin(), result.end(), current) == result.end()) {
            result.push_back(current);
        }
    }
    return result;
}

bool anyViewable(xcb_connection_t* connection, const std::vector<NativeWindow>& windows) {
    return std::any_of(windows.begin(), windows.end(), [&](NativeWindow window) {
        return viewable(connection, static_cast<xcb_window_t>(window));
    });
}

} // namespace veltaro
