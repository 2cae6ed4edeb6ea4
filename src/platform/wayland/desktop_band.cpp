/*
 * Cuts one display's band out of a desktop screenshot and returns it as RGBA rows without padding.
 * The union of the displays' frames gives the pixel density, which turns points into pixel edges;
 * Qt then crops, scales and converts. A request that cannot be met gets an error before any pixels
 * are copied.
 */
#include "platform/wayland/desktop_band.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace veltaro {

namespace {

// `displays` must not be empty, since its first frame seeds the edges; desktopBand has found a
// display in it by then.
Rect boundingBox(const std::vector<DisplayPlacement>& displays) {
    double left = displays.front().frame.minX(), top = displays.front().frame.minY();
    double right = displays.front().frame.maxX(), bottom = displays.front().frame.maxY();
    for (const DisplayPlacement& placement : displays) {
        left = std::min(left, placement.frame.minX());
        top = std::min(top, placement.frame.minY());
        right = std::max(right, placement.frame.maxX());
        bottom = std::max(bottom, placement.frame.maxY());
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

Result<Image> desktopBand(const QImage& desktop, const std::vector<DisplayPlacement>& displays,
                          DisplayID display, Rect source, int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0 || source.width <= 0 || source.height <= 0) {
        return PlatformError{"The screen band to capture is empty"};
    }
    const auto placement = std::find_if(displays.begin(), displays.end(),
                                        [&](const auto& p) { return p.displayID == display; });
    if (placement == displays.end()) {
        return PlatformError{"No display " + std::to_string(display) + " to capture"};
    }
    const Rect box = boundingBox(displays);
    // An image of 2560 by 1600 over a box of 1707 by 1067 points gives about 1.4997, hence a
    // height of 1600.19: within the one pixel allowed for rounding.
    const double density = desktop.width() / box.width;
    // The image covers the desktop when both of its sides agree on the density.
    if (box.width <= 0 || std::abs(desktop.height() - box.height * density) > 1) {
        return PlatformError{"The screenshot does not show the whole desktop"};
    }
    const Rect& frame = placement->frame;
    const auto pixel = [&](double points) {
        return static_cast<int>(std::lround(points * density));
    };
    // Offsets count from the box's corner, which may be negative. With density 2, a frame at x
    // 1920 in a box from 0 and a source from 100 to 300 give pixels 4040 to 4440. The source is
    // clipped to its display.
    const int left = pixel(frame.minX() - box.minX() + std::max(0.0, source.minX()));
    const int top = pixel(frame.minY() - box.minY() + std::max(0.0, source.minY()));
    const int right = pixel(frame.minX() - box.minX() + std::min(frame.width, source.maxX()));
    const int bottom = pixel(frame.minY() - box.minY() + std::min(frame.height, source.maxY()));
    if (right <= left || bottom <= top) {
        return PlatformError{"The screen band lies outside its display"};
    }
    QImage band = desktop.copy(left, top, right - left, bottom - top);
    if (band.width() != widthPixels || band.height() != heightPixels) {
        band =
            band.scaled(widthPixels, heightPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    band = band.convertToFormat(QImage::Format_RGBA8888);
    Image image{
        band.width(), band.height(),
        std::vector<std::uint8_t>(static_cast<std::size_t>(band.width()) * band.height() * 4)};
    // Copied row by row because QImage has a stride of its own, while `rgba` holds exactly width
    // times 4 bytes a row.
    for (int y = 0; y < band.height(); ++y) {
        const auto* row = band.constScanLine(y);
        std::copy_n(row, static_cast<std::size_t>(band.width()) * 4,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * band.width() * 4);
    }
    return image;
}

} // namespace veltaro
