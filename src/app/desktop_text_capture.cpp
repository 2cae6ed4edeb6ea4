/*
 * Connects the TextCapture interface to the desktop's services, handing each call to Selection or
 * CaptureRegion. It keeps no results between calls.
 */
#include "app/desktop_text_capture.h"

namespace veltaro {

Selection DesktopTextCapture::readSelection(std::optional<Point> at,
                                            std::optional<Pid> frontmostPID) {
    return Selection::read(at, frontmostPID,
                           SelectionServices{desktop_.accessibility, desktop_.pasteboard,
                                             desktop_.primarySelection, desktop_.copyKeystroke,
                                             desktop_.workspace, desktop_.clock});
}

std::optional<CaptureRegion> DesktopTextCapture::region(Point at) {
    // The screens are asked for at each call, so a display added or moved since the last lookup is
    // taken into account.
    return CaptureRegion::at(at, desktop_.screens.screens());
}

ScreenTextResult DesktopTextCapture::readText(const CaptureRegion& region,
                                              const CancellationFlag& cancellation) {
    return region.readText(desktop_.screenCapture, desktop_.textRecognizer, cancellation);
}

} // namespace veltaro
