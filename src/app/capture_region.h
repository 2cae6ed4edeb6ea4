#pragma once

#include "app/task.h"
#include "platform/geometry.h"
#include "platform/result.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/text_recognizer.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace veltaro {

// The outcome of reading the text near the pointer.
namespace screen_text {
struct Candidates {
    std::vector<std::string> texts; // nearest first, at most four
};
struct Cancelled {};
} // namespace screen_text
using ScreenTextResult = std::variant<screen_text::Candidates, PlatformError, screen_text::Cancelled>;

// The display and the band around the pointer that a screen lookup reads.
struct CaptureRegion {
    DisplayID displayID = 0;
    Rect crop;     // display space: upper-left origin, points
    Point pointer; // within crop, normalised image space (lower-left origin)
    double scale = 1;

    // None when no display lies under the point (global space, lower-left origin).
    static std::optional<CaptureRegion> at(Point point, const std::vector<Screen>& screens);

    // Captures the band and recognises its lines; blocks, so it runs on a background thread.
    // Observes the cancellation mark after listing the displays, after the capture and after
    // the recognition.
    ScreenTextResult readText(ScreenCapture& capture, TextRecognizer& recognizer,
                              const CancellationFlag& cancellation) const;

    // Distance in points from the pointer to a rectangle of normalised image space.
    double distance(Rect to) const;

    friend bool operator==(const CaptureRegion&, const CaptureRegion&) = default;
};

} // namespace veltaro
