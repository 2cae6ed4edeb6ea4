#pragma once

#include "platform/screen_capture.h"

namespace veltaro {

// Hides this application's visible windows for a screen grab and shows them again, each
// step run on the main thread while the capture thread waits.
OwnWindowsHider mainThreadWindowsHider();

} // namespace veltaro
