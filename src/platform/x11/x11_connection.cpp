/*
 * Opens the display that DISPLAY names and lets the returned pointer close it.
 */
#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>

namespace veltaro {

X11Connection openX11Connection() {
    return X11Connection(XOpenDisplay(nullptr), &XCloseDisplay);
}

} // namespace veltaro
