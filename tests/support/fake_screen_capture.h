#pragma once

#include "platform/screen_capture.h"

#include <functional>
#include <optional>

namespace veltaro {

struct CaptureRequest {
    DisplayID display = 0;
    Rect source;
    int widthPixels = 0;
    int heightPixels = 0;
};

class FakeScreenCapture : public ScreenCapture {
  public:
    Result<std::vector<DisplayID>> shareableDisplays() override {
        if (afterListing) {
            afterListing();
        }
        return displays;
    }
    Result<Image> capture(DisplayID display, Rect source, int widthPixels,
                          int heightPixels) override {
        request = CaptureRequest{display, source, widthPixels, heightPixels};
        if (afterCapture) {
            afterCapture();
        }
        return image;
    }

    Result<std::vector<DisplayID>> displays = std::vector<DisplayID>{1};
    Result<Image> image = Image{2, 1, std::vector<std::uint8_t>(8, 255)};
    std::optional<CaptureRequest> request;
    std::function<void()> afterListing;
    std::function<void()> afterCapture;
};

} // namespace veltaro
