#pragma once

#include <memory>

typedef struct _XDisplay Display;

namespace veltaro {

// An Xlib connection of its own to the default display, for work off the main thread.
using X11Connection = std::unique_ptr<Display, int (*)(Display*)>;

// None (a null connection) when the display cannot be opened.
X11Connection openX11Connection();

} // namespace veltaro
