/*
 * Checks QtScreens against a display with a single screen of 1280 by 1024 and no panels. Frames
 * and the pointer are compared in coordinates whose origin is the bottom left corner, while
 * xdotool counts rows from the top.
 */
#include "platform/common/qt_screens.h"
#include "support/child_process.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::run;

class QtScreensOnXvfb : public testing::Test {
  protected:
    QApplication& app = test::qtApplication();
    QtScreens screens_;
};

TEST_F(QtScreensOnXvfb, TheOneScreenFillsTheSpaceFromTheOrigin) {
    const auto screens = screens_.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 1024}));
    // Nothing reserves space on this display, so the usable area is the whole screen.
    EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
    EXPECT_EQ(screens[0].scale, 1);
    EXPECT_EQ(screens[0].displayID, displayID(*QGuiApplication::primaryScreen()));
    EXPECT_EQ(screens_.mainScreen(), screens[0]);
}

TEST_F(QtScreensOnXvfb, ThePointerIsReportedWithYGrowingUpwards) {
    struct Case {
        int x, y;
        Point expected;
    };
    // The pointer is reported at the centre of its pixel, with y flipped by the height: row 200
    // gives 1024 - 200.5 = 823.5, the top row 1023.5 and the bottom row 0.5.
    for (const Case c : {Case{100, 200, {100.5, 823.5}}, Case{0, 0, {0.5, 1023.5}},
                         Case{1279, 1023, {1279.5, 0.5}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(c.x), std::to_string(c.y)}), 0);
        EXPECT_EQ(screens_.pointerLocation(), c.expected);
    }
}

} // namespace
} // namespace veltaro
