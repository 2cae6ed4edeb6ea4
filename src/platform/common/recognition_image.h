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

// Grey text on white whatever the theme (textOnWhite), doubled when the image is small: a
// band lower than this was captured at scale 1, where screen text is too small to read well.
constexpr int kDoubledBelowHeight = 400;
RecognitionImage prepareForRecognition(const Image& image);

// A box of pixels, upper-left origin, right and bottom exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The part of the image inside the box, clamped to the image; empty when they do not meet.
RecognitionImage cropped(const RecognitionImage& image, PixelBox box);

} // namespace veltaro
