/*
 * Answers questions about the X server by asking it afresh on one connection: windows are found by
 * walking the tree from the root, and window manager state is read from root window properties. X
 * errors are swallowed for the whole process, so a lookup notices a vanished window by the return
 * value of its Xlib call and gives an empty result. Key combinations go the other way, as fake
 * XTest events.
 */
#include "support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace veltaro::test {

namespace {

// A 32-bit property's first item, as Xlib hands it out (a long).
std::optional<unsigned long> cardinalProperty(Display* display, Window window, const char* name,
                                              Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Offset 0 and length 1 count 32-bit units, so of a longer property only the first item is
    // fetched.
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1,
                                          False, type, &actualType, &format, &items, &after, &data);
    std::optional<unsigned long> value;
    // A missing property or one of another type still returns Success, but with no items. Xlib
    // stores format 32 items as longs, 8 bytes each on 64-bit Linux, hence the cast to unsigned
    // long.
    if (status == Success && data != nullptr && format == 32 && items == 1) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

// Walks the whole window tree below the root, parents before children.
void forEachWindow(Display* display, Window window, const std::function<void(Window)>& visit) {
    visit(window);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The window may have gone since its parent listed it; the walk then goes on with its
    // siblings.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    // Copied so that Xlib's array is freed before the recursion. Without children the pointer is
    // null and the count 0, which gives an empty list.
    std::vector<Window> list(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    for (Window child : list) {
        forEachWindow(display, child, visit);
    }
}

// Windows vanish while the tree is walked: their errors are expected, not fatal.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

double ScreenBox::distanceTo(int px, int py) const {
    // For x = 10 and width = 20, px = 5 gives 5, px = 15 gives 0 and px = 37 gives 7. With both dx
    // and dy above 0 the nearest point is a corner.
    const double dx = std::max({x - px, 0, px - (x + width)});
    const double dy = std::max({y - py, 0, py - (y + height)});
    return std::hypot(dx, dy);
}

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("XDisplay: cannot open the display");
    }
    // The handler is global to the process, not tied to this connection. Xlib's default one would
    // end the test process at the first error, such as BadWindow.
    XSetErrorHandler(ignoreErrors);
}

XDisplay::~XDisplay() {
    XCloseDisplay(display_);
}

ScreenPoint XDisplay::pointer() {
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

std::optional<unsigned long> XDisplay::selectionOwner(const std::string& selection) {
    const Window owner =
        XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False));
    if (owner == 0) {
        return std::nullopt;
    }
    return owner;
}

bool XDisplay::selectionOwned(const std::string& selection) {
    return selectionOwner(selection).has_value();
}

bool XDisplay::windowManagerRunning() {
    const auto check = cardinalProperty(display_, DefaultRootWindow(display_),
                                        "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The property can outlive the window manager that set it, so the window it names must still
    // exist too.
    return check && box(*check).has_value();
}

std::vector<unsigned long> XDisplay::viewableWindows(pid_t pid, const std::string& title) {
    std::vector<unsigned long> found;
    XSync(display_, False);
    forEachWindow(display_, DefaultRootWindow(display_), [&](Window window) {
        // A window without _NET_WM_PID has no value here, which compares unequal to any pid.
        if (windowPid(window) != pid || !viewable(window)) {
            return;
        }
        if (!title.empty()) {
            char* name = nullptr;
            // The order matters: name is compared only after XFetchName succeeded, as it stays
            // null for a window without a title.
            const bool matches = XFetchName(display_, window, &name) != 0 && name == title;
            if (name != nullptr) {
                XFree(name);
            }
            if (!matches) {
                return;
            }
        }
        found.push_back(window);
    });
    return found;
}

std::vector<unsigned long> XDisplay::windowsOfClass(const std::string& wmClass) {
    std::vector<unsigned long> found;
    XSync(display_, False);
    forEachWindow(display_, DefaultRootWindow(display_), [&](Window window) {
        XClassHint hint{};
        if (XGetClassHint(display_, window, &hint) == 0) {
            return;
        }
        if (hint.res_class != nullptr && wmClass == hint.res_class) {
            found.push_back(window);
        }
        // Xlib allocates both strings for the caller, so they are freed whether or not the class
        // matched.
        XFree(hint.res_name);
        XFree(hint.res_class);
    });
    return found;
}

std::optional<ScreenBox> XDisplay::box(unsigned long window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin (0, 0) gives root coordinates instead.
    if (XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                              &child) == 0) {
        return std::nullopt;
    }
    return ScreenBox{x, y, attributes.width, attributes.height};
}

std::vector<std::uint32_t> XDisplay::pixels(const ScreenBox& box) {
    // A box reaching beyond the screen is a BadMatch error; the ignoring handler lets the call
    // return null, and the result is empty.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), box.x, box.y,
                              static_cast<unsigned>(box.width), static_cast<unsigned>(box.height),
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> colours;
    if (image == nullptr) {
        return colours;
    }
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            // The mask keeps the low 24 bits. The colour at (x, y) within the box ends up at index
            // y * width + x.
            colours.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return colours;
}

bool XDisplay::viewable(unsigned long window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::optional<pid_t> XDisplay::windowPid(unsigned long window) {
    const auto pid = cardinalProperty(display_, window, "_NET_WM_PID", XA_CARDINAL);
    if (!pid) {
        return std::nullopt;
    }
    return static_cast<pid_t>(*pid);
}

std::optional<unsigned long> XDisplay::activeWindow() {
    const auto active =
        cardinalProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // The property may be present with the value 0, meaning that no window is active.
    if (!active || *active == 0) {
        return std::nullopt;
    }
    return active;
}

void XDisplay::pressKeys(const std::vector<std::string>& keysyms) {
    // The names are all resolved before the first event is sent, so an unknown key throws without
    // leaving others pressed.
    std::vector<KeyCode> codes;
    for (const auto& name : keysyms) {
        const KeySym keysym = XStringToKeysym(name.c_str());
        const KeyCode code = keysym != NoSymbol ? XKeysymToKeycode(display_, keysym) : 0;
        if (code == 0) {
            throw std::invalid_argument("XDisplay: no key for " + name);
        }
        codes.push_back(code);
    }
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
    }
    // For "Alt_L", "q" the q goes up first, while Alt is still held.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display_, *code, False, CurrentTime);
    }
    XFlush(display_);
}

} // namespace veltaro::test
