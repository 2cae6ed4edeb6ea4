#include "platform/common/recognition_image.h"

#include "platform/common/text_contrast.h"

#include <algorithm>
#include <numeric>

namespace veltaro {

namespace {

RecognitionImage grey(const Image& image) {
    RecognitionImage result{image.width, image.height, {}};
    result.grey.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < result.grey.size(); ++i) {
        const std::uint8_t* pixel = &image.rgba[i * 4];
        // Rec. 601 luma in fixed point.
        result.grey[i] =
            static_cast<std::uint8_t>((pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114) / 1000);
    }
    return result;
}

// Most of a band is background, so a dark mean means light text on a dark background.
void invertIfDark(RecognitionImage& image) {
    const std::uint64_t sum =
        std::accumulate(image.grey.begin(), image.grey.end(), std::uint64_t{0});
    if (image.grey.empty() || sum / image.grey.size() >= 128) {
        return;
    }
    for (std::uint8_t& value : image.grey) {
        value = static_cast<std::uint8_t>(255 - value);
    }
}

// Bilinear doubling: each target pixel weighs its nearest source pixel 3/4 and the next one
// towards it 1/4 on each axis.
RecognitionImage doubled(const RecognitionImage& image) {
    RecognitionImage result{image.width * 2, image.height * 2, {}};
    result.grey.resize(static_cast<std::size_t>(result.width) * result.height);
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        return static_cast<int>(image.grey[static_cast<std::size_t>(y) * image.width + x]);
    };
    for (int y = 0; y < result.height; ++y) {
        const int sy = y / 2;
        const int ny = sy + (y % 2 ? 1 : -1);
        for (int x = 0; x < result.width; ++x) {
            const int sx = x / 2;
            const int nx = sx + (x % 2 ? 1 : -1);
            const int value = 9 * at(sx, sy) + 3 * at(nx, sy) + 3 * at(sx, ny) + at(nx, ny);
            result.grey[static_cast<std::size_t>(y) * result.width + x] =
                static_cast<std::uint8_t>((value + 8) / 16);
        }
    }
    return result;
}

} // namespace

RecognitionImage prepareForRecognition(const Image& image) {
    RecognitionImage result{image.width, image.height,
                            textOnWhite(image, image.height < kDoubledBelowHeight ? 2 : 3)};
    if (result.height > 0 && result.height < kDoubledBelowHeight) {
        result = doubled(result);
    }
    return result;
}

RecognitionImage cropped(const RecognitionImage& image, PixelBox box) {
    const int left = std::clamp(box.left, 0, image.width);
    const int right = std::clamp(box.right, left, image.width);
    const int top = std::clamp(box.top, 0, image.height);
    const int bottom = std::clamp(box.bottom, top, image.height);
    RecognitionImage result{right - left, bottom - top, {}};
    result.grey.reserve(static_cast<std::size_t>(result.width) * result.height);
    for (int y = top; y < bottom; ++y) {
        const auto row = image.grey.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        result.grey.insert(result.grey.end(), row + left, row + right);
    }
    return result;
}

} // namespace veltaro
