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

// Running minimum and maximum of one channel over a window, along rows then along columns.
void windowExtremes(std::vector<std::uint8_t>& low, std::vector<std::uint8_t>& high, int width,
                    int height, int radius) {
    std::vector<std::uint8_t> lowPass(low.size());
    std::vector<std::uint8_t> highPass(high.size());
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint8_t l = 255;
            std::uint8_t h = 0;
            for (int i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i) {
                l = std::min(l, low[row + i]);
                h = std::max(h, high[row + i]);
            }
            lowPass[row + x] = l;
            highPass[row + x] = h;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t l = 255;
            std::uint8_t h = 0;
            for (int j = std::max(0, y - radius); j <= std::min(height - 1, y + radius); ++j) {
                const std::size_t at = static_cast<std::size_t>(j) * width + x;
                l = std::min(l, lowPass[at]);
                h = std::max(h, highPass[at]);
            }
            low[static_cast<std::size_t>(y) * width + x] = l;
            high[static_cast<std::size_t>(y) * width + x] = h;
        }
    }
}

// Whether each pixel lies inside an area of one colour (within a small tolerance, so slow
// gradients count): the backgrounds of windows, panels and the desktop. Strokes of text are
// thinner than the window, so no pixel of a glyph is flat.
std::vector<bool> flatPixels(const Image& image, int radius) {
    constexpr int kTolerance = 10;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<bool> flat(count, true);
    for (const int shift : {16, 8, 0}) {
        std::vector<std::uint8_t> low(count);
        for (std::size_t i = 0; i < count; ++i) {
            low[i] = static_cast<std::uint8_t>(channel(colourAt(image, i), shift));
        }
        std::vector<std::uint8_t> high = low;
        windowExtremes(low, high, image.width, image.height, radius);
        for (std::size_t i = 0; i < count; ++i) {
            if (high[i] - low[i] > kTolerance) {
                flat[i] = false;
            }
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
    std::vector<int> distance(count);
    // The strongest contrast on each background: its text's own colour becomes black.
    std::unordered_map<Colour, int> strongest;
    for (std::size_t i = 0; i < count; ++i) {
        distance[i] = colourDistance(colourAt(image, i), background[i]);
        int& most = strongest[background[i]];
        most = std::max(most, distance[i]);
    }
    constexpr int kFaintest = 40; // below this on a whole background, it is no text
    std::vector<std::uint8_t> grey(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int most = std::max(strongest[background[i]], kFaintest);
        grey[i] = static_cast<std::uint8_t>(255 - std::min(255, distance[i] * 255 / most));
    }
    return grey;
}

} // namespace veltaro
