#pragma once

#include "platform/screen_capture.h"

#include <cstdint>
#include <vector>

namespace veltaro {

// The image as grey text on white, whatever the colours: each pixel's darkness is how far
// its colour lies from the background around it (the nearest area of one colour, within
// `radius` pixels every way), stretched so that the strongest contrast on each background
// is black. Dark and light themes, tinted panels and other windows all come out alike.
std::vector<std::uint8_t> textOnWhite(const Image& image, int radius);

} // namespace veltaro
