#pragma once

#include "platform/screen_capture.h"

#include <cstdint>
#include <vector>

namespace veltaro {

// An 8-bit grey image of dark text on a light background, as the recogniser reads best.
struct RecognitionImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; // rows from the top, no padding
};

// Grey, inverted when the background is dark, and doubled when the image is small: a band
// lower than this was captured at scale 1, where screen text is too small to read well.
constexpr int kDoubledBelowHeight = 400;
RecognitionImage prepareForRecognition(const Image& image);

} // namespace veltaro
