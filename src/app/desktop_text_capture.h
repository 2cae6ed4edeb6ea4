/*
 * Declares the text capture that works on the real desktop, behind the interface the app delegate
 * reads through.
 */
#pragma once

#include "app/text_capture.h"
#include "platform/desktop.h"

namespace veltaro {

// Text capture over the desktop's own services.
class DesktopTextCapture : public TextCapture {
  public:
    explicit DesktopTextCapture(Desktop& desktop) : desktop_(desktop) {}

    Selection readSelection(std::optional<Point> at, std::optional<Pid> frontmostPID) override;
    std::optional<CaptureRegion> region(Point at) override;
    ScreenTextResult readText(const CaptureRegion& region,
                              const CancellationFlag& cancellation) override;

  private:
    // Not owned: the desktop must outlive this object and any background read still using it.
    Desktop& desktop_;
};

} // namespace veltaro
