/*
 * Makes the grey images that recognition works on: one function converts a captured image, the
 * others enlarge or crop the result. Each returns a new image with unpadded rows and leaves its
 * input as it was.
 */
#include "platform/common/recognition_image.h"

#include "platform/common/text_contrast.h"

#include <algorithm>

namespace veltaro {

RecognitionImage prepareForRecognition(const Image& image) {
    // Strokes are twice as wide at scale 2: so is the window that tells them from flat areas.
    return {image.width, image.height,
            textOnWhite(image, image.height < kScaleTwoFromHeight ? 2 : 3)};
}

// Each target pixel weighs its nearest source pixel 3/4 and the next one towards it 1/4 on
// each axis.
RecognitionImage doubled(const RecognitionImage& image) {
    RecognitionImage result{image.width * 2, image.height * 2, {}};
    result.grey.resize(static_cast<std::size_t>(result.width) * result.height);
    // Coordinates outside the image take the nearest edge pixel, since the neighbour of the first
    // column or row is -1 and that of the last lies one past the end.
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
            // The weights are 3/4 and 1/4 multiplied over both axes, in sixteenths: 9 + 3 + 3 + 1
            // = 16. For a single row 100, 200, target pixel (1, 0) gives 900 + 600 + 300 + 200 =
            // 2000, and (2000 + 8) / 16 is 125; the 8 rounds to nearest.
            const int value = 9 * at(sx, sy) + 3 * at(nx, sy) + 3 * at(sx, ny) + at(nx, ny);
            result.grey[static_cast<std::size_t>(y) * result.width + x] =
                static_cast<std::uint8_t>((value + 8) / 16);
        }
    }
    return result;
}

RecognitionImage cropped(const RecognitionImage& image, PixelBox box) {
    const int left = std::clamp(box.left, 0, image.width);
    // Clamping from left upwards keeps the width from going negative: in an image 100 wide, a box
    // from 120 to 150 becomes 100 to 100, which is empty.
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
