#pragma once

#include "platform/screen_capture.h"

namespace veltaro {

// Takes the popup's panels off the screen for a screen grab and puts them back, each step
// run on the main thread while the capture thread waits. Other windows of the application
// (the tray icon, which a tray host would drop) stay.
OwnWindowsHider mainThreadWindowsHider();

} // namespace veltaro
