// Each monitor's work area from the panels' struts, and the screens with them on a real
// desktop.

#include "platform/x11/x11_screens.h"
#include "platform/x11/x11_work_areas.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/window_manager.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace veltaro {

std::ostream& operator<<(std::ostream& out, const MonitorArea& a) {
    return out << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
}

namespace {

// Struts as panels give them: a band from one edge of the root window, along a stretch.
enum class Edge { left, top, bottom };
Strut band(Edge edge, std::int32_t size, std::int32_t start, std::int32_t end) {
    Strut strut;
    switch (edge) {
    case Edge::left:
        strut.left = size;
        strut.leftStartY = start;
        strut.leftEndY = end;
        break;
    case Edge::top:
        strut.top = size;
        strut.topStartX = start;
        strut.topEndX = end;
        break;
    case Edge::bottom:
        strut.bottom = size;
        strut.bottomStartX = start;
        strut.bottomEndX = end;
        break;
    }
    return strut;
}

struct WorkAreaCase {
    const char* name;
    std::vector<Strut> struts;
    MonitorArea expectedLeft;
    MonitorArea expectedRight;
};

// Two monitors side by side, the right one shorter: 1920x1080 and 1280x1024 on a root
// window of 3200x1080.
TEST(WorkAreaTest, EachMonitorLosesWhatItsOwnPanelsReserve) {
    const MonitorArea leftMonitor{0, 0, 1920, 1080};
    const MonitorArea rightMonitor{1920, 0, 1280, 1024};
    const std::vector<WorkAreaCase> cases{
        {"no panels", {}, leftMonitor, rightMonitor},
        // From the root window's bottom edge: 56 below the right monitor, and its 30.
        {"bottom panel on the right",
         {band(Edge::bottom, 86, 1920, 3199)},
         leftMonitor,
         {1920, 0, 1280, 994}},
        {"bottom panel on the left",
         {band(Edge::bottom, 30, 0, 1919)},
         {0, 0, 1920, 1050},
         rightMonitor},
        {"top panel across both",
         {band(Edge::top, 32, 0, 3199)},
         {0, 32, 1920, 1048},
         {1920, 32, 1280, 992}},
        {"panel at the right monitor's left edge",
         {band(Edge::left, 1960, 0, 1023)},
         leftMonitor,
         {1960, 0, 1240, 1024}},
        {"two panels",
         {band(Edge::top, 24, 1920, 3199), band(Edge::bottom, 30, 0, 1919)},
         {0, 0, 1920, 1050},
         {1920, 24, 1280, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workArea(leftMonitor, c.struts, 3200, 1080), c.expectedLeft);
        EXPECT_EQ(workArea(rightMonitor, c.struts, 3200, 1080), c.expectedRight);
    }
}

// trayer docked along the bottom edge with a strut of its height.
TEST(X11ScreensTest, TheVisibleFrameLeavesOutADockedPanel) {
    QApplication& app = test::qtApplication();
    (void)app;
    const auto windowManager = test::startWindowManager();
    test::ChildProcess panel({"trayer", "--edge", "bottom", "--height", "40", "--SetDockType",
                              "true", "--SetPartialStrut", "true", "--widthtype", "percent",
                              "--width", "100"});
    QtScreens qtScreens;
    X11Screens screens(qtScreens);
    ASSERT_TRUE(test::waitUntil([&] {
        const auto all = screens.screens();
        return all.size() == 1 && all[0].visibleFrame.y >= 40;
    }));
    const Screen screen = screens.screens().front();
    EXPECT_EQ(screen.frame, (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(screen.visibleFrame, (Rect{0, 40, 1280, 984}));
    EXPECT_EQ(screens.mainScreen(), screen);
    // Read from the panel itself, not only from the window manager's one work area.
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto found =
        struts(connection, *xcb_setup_roots_iterator(xcb_get_setup(connection)).data);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bottom, 40);
    EXPECT_EQ(found[0].bottomEndX, 1279);
}

} // namespace
} // namespace veltaro
