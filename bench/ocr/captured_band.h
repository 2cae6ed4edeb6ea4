#pragma once

#include "platform/screen_capture.h"

namespace veltaro::bench {

// Gives a band captured before, as the display would: the whole path of a screen lookup from
// the capture on, without the display.
class CapturedBand final : public ScreenCapture {
  public:
    CapturedBand(DisplayID display, const Image& image) : display_(display), image_(image) {}
    Result<std::vector<DisplayID>> shareableDisplays() override {
        return std::vector<DisplayID>{display_};
    }
    Result<Image> capture(DisplayID, Rect, int, int) override { return image_; }

  private:
    DisplayID display_;
    const Image& image_;
};

} // namespace veltaro::bench
