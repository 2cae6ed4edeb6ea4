#include "platform/common/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace veltaro {

namespace {

using Colour = std::uint32_t; // 0xRRGGBB

Colour colourAt(const Image& image, std::size_t pixel) {
    const std::uint8_t* p = &image.rgba[pixel * 4];
    return (Colour{p[0]} << 16) | (Colour{p[1]} << 8) | p[2];
}

int channel(Colour colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

int largestChannelStep(Colour a, Colour b) {
    return std::max({std::abs(channel(a, 16) - channel(b, 16)),
                     std::abs(channel(a, 8) - channel(b, 8)),
                     std::abs(channel(a, 0) - channel(b, 0))});
}

// Whether each pixel lies inside an area of one colour: no step between neighbouring pixels
// larger than a small tolerance (so slow gradients count) within `radius` pixels every way.
// These are the backgrounds of windows, panels and the desktop; strokes of text are thinner
// than the window, so no pixel of a glyph is flat.
std::vector<bool> flatPixels(const Image& image, int radius) {
    constexpr int kTolerance = 10;
    const int width = image.width;
    const int height = image.height;
    // Counts of steps above and to the left of each pixel (a summed-area table, one row and
    // column larger than the image).
    std::vector<std::uint32_t> steps(static_cast<std::size_t>(width + 1) * (height + 1));
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return steps[static_cast<std::size_t>(y) * (width + 1) + x];
    };
    for (int y = 0; y < height; ++y) {
        std::uint32_t row = 0;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const Colour colour = colourAt(image, i);
            const bool step = (x + 1 < width &&
                               largestChannelStep(colour, colourAt(image, i + 1)) > kTolerance) ||
                              (y + 1 < height &&
                               largestChannelStep(colour, colourAt(image, i + width)) > kTolerance);
            row += step;
            at(x + 1, y + 1) = at(x + 1, y) + row;
        }
    }
    std::vector<bool> flat(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int top = std::max(0, y - radius);
        const int bottom = std::min(height, y + radius + 1);
        for (int x = 0; x < width; ++x) {
            const int left = std::max(0, x - radius);
            const int right = std::min(width, x + radius + 1);
            flat[static_cast<std::size_t>(y) * width + x] =
                at(right, bottom) + at(left, top) == at(left, bottom) + at(right, top);
        }
    }
    return flat;
}

// The colour of the flat pixel nearest to each pixel (chamfer distances, two passes).
std::vector<Colour> nearestBackground(const Image& image, const std::vector<bool>& flat) {
    const int width = image.width;
    const int height = image.height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    constexpr int kFar = std::numeric_limits<int>::max() / 2;
    std::vector<int> distance(count, kFar);
    std::vector<Colour> background(count, 0xFFFFFF);
    for (std::size_t i = 0; i < count; ++i) {
        if (flat[i]) {
            distance[i] = 0;
            background[i] = colourAt(image, i);
        }
    }
    const auto relax = [&](std::size_t at, int x, int y, int step) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        const std::size_t from = static_cast<std::size_t>(y) * width + x;
        if (distance[from] + step < distance[at]) {
            distance[at] = distance[from] + step;
            background[at] = background[from];
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            relax(at, x - 1, y, 3);
            relax(at, x, y - 1, 3);
            relax(at, x - 1, y - 1, 4);
            relax(at, x + 1, y - 1, 4);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            relax(at, x + 1, y, 3);
            relax(at, x, y + 1, 3);
            relax(at, x + 1, y + 1, 4);
            relax(at, x - 1, y + 1, 4);
        }
    }
    return background;
}

// How far apart two colours look: luma differences weigh most, but text in another hue of
// the same lightness still stands out.
int colourDistance(Colour a, Colour b) {
    const int dr = channel(a, 16) - channel(b, 16);
    const int dg = channel(a, 8) - channel(b, 8);
    const int db = channel(a, 0) - channel(b, 0);
    const int luma = std::abs(299 * dr + 587 * dg + 114 * db) / 1000;
    const int chroma = static_cast<int>(std::sqrt((dr * dr + dg * dg + db * db) / 3.0));
    return std::max(luma, chroma / 2);
}

} // namespace

std::vector<std::uint8_t> textOnWhite(const Image& image, int radius) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const std::vector<bool> flat = flatPixels(image, radius);
    const std::vector<Colour> background = nearestBackground(image, flat);
    // The strongest contrast on each background: its text's own colour becomes black. Runs of
    // pixels share their background, so the table is looked up when it changes.
    std::vector<int> distance(count, 0);
    std::unordered_map<Colour, int> strongest;
    int* most = nullptr;
    Colour mostOf = 0;
    const auto strongestOn = [&](Colour colour) -> int& {
        if (!most || colour != mostOf) {
            most = &strongest[colour];
            mostOf = colour;
        }
        return *most;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (!flat[i]) {
            distance[i] = colourDistance(colourAt(image, i), background[i]);
            int& on = strongestOn(background[i]);
            on = std::max(on, distance[i]);
        }
    }
    constexpr int kFaintest = 40; // below this on a whole background, it is no text
    std::vector<std::uint8_t> grey(count, 255);
    for (std::size_t i = 0; i < count; ++i) {
        if (!flat[i]) {
            const int on = std::max(strongestOn(background[i]), kFaintest);
            grey[i] = static_cast<std::uint8_t>(255 - std::min(255, distance[i] * 255 / on));
        }
    }
    return grey;
}

} // namespace veltaro
