/*
 * Checks the conversion between Qt's desktop coordinates, where y grows downwards, and a space
 * whose origin is the lower left corner of the primary screen and whose y grows upwards.
 * Rectangles and points must survive the way there and back, and a pointer pixel must land inside
 * the screen that shows it.
 */
#include "platform/common/coordinates.h"

#include <cmath>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

// One rectangle in both spaces. For the top strip, y becomes 1080 - (0 + 28) = 1052; left of the
// offset primary, x is 0 - 1280 and y is 200 + 1080 - 1024 = 256.
struct RectCase {
    const char* name;
    QRect primary;
    QRectF qt;
    Rect lowerLeft;
};

// A 1920×1080 primary at the origin, and one placed right of and below a taller screen so
// that its corner is not Qt's origin.
const RectCase rectCases[] = {
    {"primary itself", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    {"top strip", {0, 0, 1920, 1080}, {0, 0, 1920, 28}, {0, 1052, 1920, 28}},
    {"bottom strip", {0, 0, 1920, 1080}, {0, 1040, 1920, 40}, {0, 0, 1920, 40}},
    {"screen above", {0, 0, 1920, 1080}, {0, -900, 1600, 900}, {0, 1080, 1600, 900}},
    {"screen below", {0, 0, 1920, 1080}, {200, 1080, 1280, 1024}, {200, -1024, 1280, 1024}},
    {"offset primary", {1280, 200, 1920, 1080}, {1280, 200, 1920, 1080}, {0, 0, 1920, 1080}},
    {"left of offset primary",
     {1280, 200, 1920, 1080},
     {0, 0, 1280, 1024},
     {-1280, 256, 1280, 1024}},
    {"fractional band", {0, 0, 1920, 1080}, {10.5, 20.25, 780, 260}, {10.5, 799.75, 780, 260}},
};

TEST(GlobalSpace, ConvertsRectanglesBothWays) {
    for (const auto& c : rectCases) {
        SCOPED_TRACE(c.name);
        const GlobalSpace space(c.primary);
        EXPECT_EQ(space.fromQt(c.qt), c.lowerLeft);
        EXPECT_EQ(space.toQt(c.lowerLeft), c.qt);
    }
}

TEST(GlobalSpace, ConvertsPointsBothWays) {
    const GlobalSpace space(QRect(1280, 200, 1920, 1080));
    const QPointF qt(1300, 210);
    // x is 1300 - 1280 = 20, and y is 200 + 1080 - 210 = 1070.
    EXPECT_EQ(space.fromQt(qt), (Point{20, 1070}));
    EXPECT_EQ(space.toQt(space.fromQt(qt)), qt);
}

TEST(GlobalSpace, PointerPixelsOnTheEdgeRowsAndColumnsLieInTheirScreen) {
    const QRect primary(0, 0, 1920, 1080);
    const GlobalSpace space(primary);
    const Rect frame = space.fromQt(QRectF(primary));
    for (const QPoint pixel :
         {QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1079), QPoint(1919, 1079)}) {
        SCOPED_TRACE(testing::Message() << pixel.x() << "," << pixel.y());
        // Converted as a plain point, pixel (0, 0) would get y 1080, exactly on the frame's upper
        // edge.
        const Point p = space.fromQtPixel(pixel);
        EXPECT_TRUE(frame.contains(p));
        const QPointF back = space.toQt(p);
        EXPECT_EQ(QPoint(int(std::floor(back.x())), int(std::floor(back.y()))), pixel);
    }
}

TEST(GlobalSpace, PointerPixelsOfAScreenBelowTheOffsetPrimaryStayInThatScreen) {
    const GlobalSpace space(QRect(1280, 0, 1920, 1080));
    const Rect below = space.fromQt(QRectF(1280, 1080, 1920, 1080));
    EXPECT_TRUE(below.contains(space.fromQtPixel(QPoint(1280, 1080))));
    // The last column and row of the lower screen: 1280 + 1920 - 1 and 1080 + 1080 - 1.
    EXPECT_TRUE(below.contains(space.fromQtPixel(QPoint(3199, 2159))));
    EXPECT_FALSE(below.contains(space.fromQtPixel(QPoint(1280, 1079))));
}

} // namespace
} // namespace veltaro
