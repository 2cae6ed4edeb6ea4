#include "platform/x11/qt_screens.h"
#include "xcb_application.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::Child;

class QtScreensOnXvfb : public testing::Test {
  protected:
    static void SetUpTestSuite() { session_ = std::make_unique<test::XcbApplication>(); }
    static void TearDownTestSuite() { session_.reset(); }

    static inline std::unique_ptr<test::XcbApplication> session_;
    QtScreens screens_;
};

TEST_F(QtScreensOnXvfb, TheOneScreenFillsTheSpaceFromTheOrigin) {
    const auto screens = screens_.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 1024}));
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
    for (const Case c : {Case{100, 200, {100.5, 823.5}}, Case{0, 0, {0.5, 1023.5}},
                         Case{1279, 1023, {1279.5, 0.5}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Child move({"xdotool", "mousemove", std::to_string(c.x), std::to_string(c.y)});
        ASSERT_EQ(move.wait(), 0);
        EXPECT_EQ(screens_.pointerLocation(), c.expected);
    }
}

} // namespace
} // namespace veltaro
