#pragma once

#include "app/capture_region.h"
#include "app/selection.h"
#include "app/task.h"

#include <optional>

namespace veltaro {

// How the controller reaches the selection and the screen; tests replace it.
class TextCapture {
  public:
    virtual ~TextCapture() = default;

    // Blocking: called on a background thread.
    virtual Selection readSelection(std::optional<Point> at, std::optional<Pid> frontmostPID) = 0;
    // Main thread.
    virtual std::optional<CaptureRegion> region(Point at) = 0;
    // Blocking: called on a background thread.
    virtual ScreenTextResult readText(const CaptureRegion& region,
                                      const CancellationFlag& cancellation) = 0;
};

} // namespace veltaro
