/*
 * Checks X11MouseMonitor with real clicks sent through xdotool: which buttons reach a callback,
 * and that a removed monitor stays quiet. The callbacks count, and the tests wait for a count
 * before comparing.
 */
#include "platform/x11/x11_mouse_monitor.h"
#include "support/child_process.h"
#include "support/qt_application.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::run;
using test::waitUntil;

class MouseMonitorTest : public testing::Test {
  protected:
    QApplication& app = test::qtApplication();
    X11MouseMonitor monitor;
};

TEST_F(MouseMonitorTest, SeesEveryButtonPressButNotTheWheel) {
    std::vector<int> seen;
    const auto token = monitor.addGlobalMouseDownMonitor([&] { seen.push_back(1); });
    ASSERT_TRUE(token);
    // Wheel steps first: once the last click is seen, they would have been seen too.
    ASSERT_EQ(
        run({"xdotool", "click", "4", "click", "5", "click", "1", "click", "3", "click", "2"}), 0);
    EXPECT_TRUE(waitUntil([&] { return seen.size() >= 3; }));
    // Five clicks went out and the two wheel steps among them must not count, which leaves three.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MouseMonitorTest, RemovedMonitorsAreNotCalledAndMayRemoveThemselves) {
    int first = 0, second = 0;
    std::optional<MonitorToken> self;
    // The callback removes its own monitor while it is being called. It captures self by reference
    // because the token exists only after this call returns.
    self = monitor.addGlobalMouseDownMonitor([&] {
        ++first;
        monitor.removeMonitor(*self);
    });
    const auto other = monitor.addGlobalMouseDownMonitor([&] { ++second; });
    ASSERT_TRUE(self && other);

    ASSERT_EQ(run({"xdotool", "click", "1", "click", "1"}), 0);
    EXPECT_TRUE(waitUntil([&] { return second >= 2; }));
    EXPECT_EQ(first, 1);

    monitor.removeMonitor(*other);
    int third = 0;
    ASSERT_TRUE(monitor.addGlobalMouseDownMonitor([&] { ++third; }));
    ASSERT_EQ(run({"xdotool", "click", "1"}), 0);
    // The new monitor's count proves that the click was delivered, so an unchanged second means
    // that the removed one was skipped.
    EXPECT_TRUE(waitUntil([&] { return third >= 1; }));
    EXPECT_EQ(second, 2);
}

} // namespace
} // namespace veltaro
