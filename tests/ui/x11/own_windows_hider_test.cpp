// The windows taken off the screen for a grab: the popup's panels only, and back afterwards
// unless the popup was closed meanwhile.

#include "platform/x11/x11_panel_window_system.h"
#include "support/qt_application.h"
#include "ui/own_windows_hider.h"
#include "ui/popup_panel.h"

#include <QApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

// Runs the step on a thread of its own, as the capture does, while this one serves Qt.
template <class Step> auto offMainThread(Step step) {
    std::optional<decltype(step())> result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result.emplace(step());
        done = true;
    });
    test::waitUntil([&] { return done.load(); }, 10s);
    worker.join();
    return *result;
}

class OwnWindowsHiderTest : public testing::Test {
  protected:
    OwnWindowsHiderTest() {
        panel.setFrame({100, 100, 300, 200});
        panel.orderFrontRegardless();
        other.setGeometry(500, 100, 22, 22); // stands in for the tray icon's window
        other.show();
        test::waitUntil([&] { return panel.QWidget::isVisible() && other.isVisible(); });
    }

    std::vector<NativeWindow> hide() { return offMainThread(hider.hide); }
    void show() {
        offMainThread([&] {
            hider.show();
            return true;
        });
    }

    QApplication& app = test::qtApplication();
    X11PanelWindowSystem windowSystem;
    PopupPanel panel{new QWidget, windowSystem};
    QWidget other;
    OwnWindowsHider hider = mainThreadWindowsHider();
};

TEST_F(OwnWindowsHiderTest, TakesOffOnlyThePopupAndPutsItBack) {
    EXPECT_EQ(hide(), std::vector<NativeWindow>{panel.winId()});
    EXPECT_FALSE(panel.QWidget::isVisible());
    EXPECT_TRUE(panel.isVisible()); // for the controller it is still shown
    EXPECT_TRUE(other.isVisible());
    show();
    EXPECT_TRUE(panel.QWidget::isVisible());
}

TEST_F(OwnWindowsHiderTest, APopupClosedDuringTheGrabStaysClosed) {
    hide();
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
    show();
    EXPECT_FALSE(panel.QWidget::isVisible());
}

TEST_F(OwnWindowsHiderTest, APopupShownDuringTheGrabWaitsForItsEnd) {
    hide();
    panel.orderFrontRegardless();
    EXPECT_FALSE(panel.QWidget::isVisible());
    show();
    EXPECT_TRUE(panel.QWidget::isVisible());
    // A hidden popup is left alone.
    panel.orderOut();
    EXPECT_TRUE(hide().empty());
    show();
    EXPECT_FALSE(panel.QWidget::isVisible());
}

} // namespace
} // namespace veltaro
