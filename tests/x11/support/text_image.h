#pragma once

#include "platform/screen_capture.h"

#include <string>
#include <vector>

namespace veltaro::test {

struct TextStyle {
    std::string family = "DejaVu Sans";
    int pixelSize = 16;
    bool dark = false; // light text on a dark background
    // Other colours than those of `dark`, as "#rrggbb".
    std::string background;
    std::string foreground;
    // When set, the image shows a desktop of this colour, with the text on its background in a
    // window that fills the image from `windowLeft` pixels on.
    std::string desktop;
    int windowLeft = 0;
};

// Lines of text drawn with Qt (through the harness's application) (so Arabic is shaped and laid out
// right to left) one below the other from the top left of the window, each in a row twice its
// font size high.
Image textImage(const std::vector<std::string>& lines, const TextStyle& style, int width,
                int height);

// Writes the image as a PNG; false on failure.
bool savePng(const Image& image, const std::string& path);

} // namespace veltaro::test
