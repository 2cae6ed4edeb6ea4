#pragma once

#include "platform/result.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"

#include <QImage>
#include <vector>

namespace veltaro {

// Where a display lies on the desktop: Qt's global space (upper-left origin, points).
struct DisplayPlacement {
    DisplayID displayID = 0;
    Rect frame;
};

// The band of one display cut out of an image of the whole desktop (the bounding box of
// every display, at any uniform pixel density) and scaled to the given pixel size. `source`
// is in the display's space (upper-left origin, points).
Result<Image> desktopBand(const QImage& desktop, const std::vector<DisplayPlacement>& displays,
                          DisplayID display, Rect source, int widthPixels, int heightPixels);

} // namespace veltaro
