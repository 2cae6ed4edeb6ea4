#pragma once

#include <algorithm>

namespace veltaro {

// Global desktop coordinates in points. Unless a type says otherwise the origin is the
// lower-left corner of the primary display and y grows upwards.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // Minimum edges are inside, maximum edges outside.
    bool contains(Point p) const {
        return width > 0 && height > 0 && p.x >= minX() && p.x < maxX() && p.y >= minY() &&
               p.y < maxY();
    }
    Rect insetBy(double dx, double dy) const {
        return {x + dx, y + dy, std::max(0.0, width - 2 * dx), std::max(0.0, height - 2 * dy)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace veltaro
