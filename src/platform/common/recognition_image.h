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

// A band at least this tall was captured at scale 2 (the band is 260 points high).
constexpr int kScaleTwoFromHeight = 400;

// Grey text on white whatever the theme (textOnWhite).
RecognitionImage prepareForRecognition(const Image& image);

// Twice the size, bilinear: small screen text reads better so.
RecognitionImage doubled(const RecognitionImage& image);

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
