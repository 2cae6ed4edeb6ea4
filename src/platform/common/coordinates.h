#pragma once

#include "platform/geometry.h"

#include <QGuiApplication>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <optional>

namespace veltaro {

// Converts between Qt's global space (device-independent pixels, origin at the top-left of
// the virtual desktop, y down) and the application's global space (origin at the lower-left
// corner of the primary display, y up). Both spaces share their unit; only the origin and
// the direction of y differ, so every conversion is exact and its own inverse.
class GlobalSpace {
  public:
    // primaryGeometry: the primary screen's geometry in Qt's global space.
    explicit GlobalSpace(const QRect& primaryGeometry)
        : left_(primaryGeometry.x()), bottom_(primaryGeometry.y() + primaryGeometry.height()) {}

    // The space of the running application's primary screen; none without a screen.
    static std::optional<GlobalSpace> current() {
        const QScreen* primary = QGuiApplication::primaryScreen();
        if (primary == nullptr)
            return std::nullopt;
        return GlobalSpace(primary->geometry());
    }

    Point fromQt(const QPointF& p) const { return {p.x() - left_, bottom_ - p.y()}; }
    QPointF toQt(Point p) const { return {p.x + left_, bottom_ - p.y}; }

    // The top edge in Qt becomes the maximum y.
    Rect fromQt(const QRectF& r) const {
        return {r.x() - left_, bottom_ - (r.y() + r.height()), r.width(), r.height()};
    }
    QRectF toQt(const Rect& r) const {
        return {r.x + left_, bottom_ - (r.y + r.height), r.width, r.height};
    }

    // A pointer position names a whole pixel; its centre stands for it, so that the point
    // lies inside the screen holding the pixel (maximum edges are outside) on every row,
    // and flooring toQt of it gives the pixel back.
    Point fromQtPixel(const QPoint& pixel) const {
        return fromQt(QPointF(pixel.x() + 0.5, pixel.y() + 0.5));
    }

  private:
    double left_;
    double bottom_;
};

} // namespace veltaro
