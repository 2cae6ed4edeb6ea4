#include "platform/common/coordinates.h"
#include "support/fake_panel_window_system.h"
#include "ui/popup_panel.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

class PopupPanelTest : public ::testing::Test {
  protected:
    testing::FakePanelWindowSystem windowSystem;
    PopupPanel panel{new QWidget, windowSystem};
};

TEST_F(PopupPanelTest, FramesRoundTripInTheLowerLeftSpaceForEveryStateHeight) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    for (double height : {156.0, 246.0, 250.0, 260.0, 274.0, 400.0, 540.0, 580.0}) {
        const Rect frame{40, 30, 470, height};
        panel.setFrame(frame);
        EXPECT_EQ(panel.frame(), frame) << height;
        // The bottom edge in the lower-left space is 30 above the primary screen's bottom.
        EXPECT_EQ(panel.geometry(),
                  QRect(primary.x() + 40, primary.y() + primary.height() - 30 - int(height), 470,
                        int(height)))
            << height;
    }
}

TEST_F(PopupPanelTest, ShowsWithoutTakingFocusAndTakesItWhenAsked) {
    EXPECT_FALSE(panel.isVisible());
    panel.setFrame({10, 10, 470, 246});
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    panel.makeKeyWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
    EXPECT_TRUE(panel.isKeyWindow());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PopupPanelTest, AskedToGoBackWhereItWasPutWhenTheWindowSystemMovesIt) {
    panel.setFrame({40, 30, 470, 246});
    const QPoint placed = panel.pos();
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(windowSystem.restored.empty());
    // As sway does: the panel centred on the screen.
    panel.move(placed + QPoint(200, 100));
    ASSERT_FALSE(windowSystem.restored.empty());
    EXPECT_EQ(windowSystem.restored.back(), std::make_pair(placed.x(), placed.y()));
}

TEST_F(PopupPanelTest, IsAFramelessToolAboveOtherWindows) {
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    EXPECT_FALSE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
}

} // namespace
} // namespace veltaro
