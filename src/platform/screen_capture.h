#pragma once

#include "platform/geometry.h"
#include "platform/native_window.h"
#include "platform/result.h"
#include "platform/screens.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace veltaro {

// A still image, 8-bit RGBA rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Takes the popup's windows off the screen for a grab and puts back those the application
// has not closed meanwhile. Both run on the capture thread and return once the request is
// made, so the application hops to its main thread itself; hide gives the windows it took
// off, for the capture to wait until they have left the screen.
struct OwnWindowsHider {
    std::function<std::vector<NativeWindow>()> hide;
    std::function<void()> show;
};

// Still images of the displays, without any window of this application in them.
// Runs on a background thread.
class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;

    // The displays that can be captured now.
    virtual Result<std::vector<DisplayID>> shareableDisplays() = 0;
    // One image of a rectangle of the display (display space: upper-left origin, points),
    // scaled to the given pixel size.
    virtual Result<Image> capture(DisplayID display, Rect source, int widthPixels,
                                  int heightPixels) = 0;
};

} // namespace veltaro
