// The popup panel and the tray on a real X server: the window manager hints and a tray host.

#include "platform/x11/x11_panel_window_system.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/window_manager.h"
#include "ui/popup_panel.h"
#include "ui/qt_status_item.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply->atom;
    free(reply);
    return result;
}

std::vector<std::uint32_t> property(xcb_window_t window, const char* name) {
    auto* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

bool has(const std::vector<std::uint32_t>& values, const char* atomName) {
    return std::find(values.begin(), values.end(), atom(atomName)) != values.end();
}

TEST(PanelWindowStateTest, JoinsEveryDesktopAndStaysOutOfTaskBarAndPager) {
    test::qtApplication();
    X11PanelWindowSystem windowSystem;
    PopupPanel panel(new QWidget, windowSystem);
    panel.setFrame({100, 100, 470, 246});
    panel.orderFrontRegardless();
    ASSERT_TRUE(test::waitUntil([&] { return panel.isVisible(); }));
    const auto window = static_cast<xcb_window_t>(panel.winId());
    const auto states = property(window, "_NET_WM_STATE");
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"}) {
        EXPECT_TRUE(has(states, state)) << state;
    }
    EXPECT_EQ(property(window, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0xFFFFFFFF});
    // Shown without activation: the panel is not the key window until asked.
    EXPECT_FALSE(panel.isKeyWindow());
}

TEST(PanelWindowStateTest, TakesTheFocusUnderAWindowManagerWhenAsked) {
    test::qtApplication();
    const auto windowManager = test::startWindowManager();
    X11PanelWindowSystem windowSystem;
    PopupPanel panel(new QWidget, windowSystem);
    panel.setFrame({100, 100, 470, 246});
    panel.orderFrontRegardless();
    ASSERT_TRUE(test::waitUntil([&] { return panel.isVisible(); }));
    panel.makeKeyWindow();
    EXPECT_TRUE(test::waitUntil([&] {
        panel.makeKeyWindow();
        return panel.isKeyWindow();
    }));
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

// tint2 along the bottom edge, each task a plain red box: the red width of its bottom row
// (below any title) counts the tasks it lists.
class Tint2TaskBar {
  public:
    Tint2TaskBar() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        config_ = std::string(runtime ? runtime : "/tmp") + "/tint2rc";
        std::ofstream(config_) << "rounded = 0\nborder_width = 0\n"
                                  "background_color = #000000 100\nborder_color = #000000 0\n"
                                  "rounded = 0\nborder_width = 0\n"
                                  "background_color = #ff0000 100\nborder_color = #000000 0\n"
                                  "panel_items = T\npanel_size = 100% 30\n"
                                  "panel_position = bottom center horizontal\n"
                                  "panel_background_id = 1\npanel_padding = 0 0 0\n"
                                  "taskbar_mode = single_desktop\ntaskbar_padding = 0 0 0\n"
                                  "taskbar_background_id = 0\n"
                                  "task_text = 0\ntask_icon = 0\ntask_padding = 0 0 0\n"
                                  "task_maximum_size = 100 30\n"
                                  "task_background_id = 2\ntask_active_background_id = 2\n"
                                  "task_iconified_background_id = 2\n"
                                  "task_urgent_background_id = 2\n";
        tint2_ =
            std::make_unique<test::ChildProcess>(std::vector<std::string>{"tint2", "-c", config_});
    }

    int redWidth() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage row =
            screen->grabWindow(0, 0, screen->geometry().height() - 3, screen->geometry().width(), 1)
                .toImage();
        int red = 0;
        for (int x = 0; x < row.width(); ++x) {
            red += row.pixelColor(x, 0) == QColor(Qt::red) ? 1 : 0;
        }
        return red;
    }

  private:
    std::string config_;
    std::unique_ptr<test::ChildProcess> tint2_;
};

// tint2 lists what openbox says of the window; openbox forgets the states of a window it
// unmaps, so they are given again before every map. A normal window beside it shows that
// the task bar counts. tint2 lists a new window only a while after it maps (within about a
// second, for the panel's window without its states): absence is watched for three.
TEST(PanelWindowStateTest, StaysOutOfTheTaskBarEveryTimeItShows) {
    test::qtApplication();
    const auto windowManager = test::startWindowManager();
    Tint2TaskBar taskBar;
    QWidget normal;
    normal.setGeometry(600, 100, 200, 100);
    normal.show();
    // The normal window's task, once tint2 has drawn it whole: the same width twice, half a
    // second apart.
    int oneTask = 0;
    ASSERT_TRUE(test::waitUntil([&] {
        const int seen = taskBar.redWidth();
        test::waitUntil([] { return false; }, 500ms);
        oneTask = taskBar.redWidth();
        return oneTask > 0 && oneTask == seen;
    }));

    X11PanelWindowSystem windowSystem;
    PopupPanel panel(new QWidget, windowSystem);
    panel.setFrame({100, 100, 470, 246});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel.orderFrontRegardless();
        ASSERT_TRUE(test::waitUntil([&] {
            return has(property(static_cast<xcb_window_t>(panel.winId()), "_NET_WM_STATE"),
                       "_NET_WM_STATE_ABOVE");
        }));
        const auto states = property(static_cast<xcb_window_t>(panel.winId()), "_NET_WM_STATE");
        for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            EXPECT_TRUE(has(states, state)) << state;
        }
        // A second task would add a whole task's width.
        EXPECT_FALSE(test::waitUntil([&] { return taskBar.redWidth() > oneTask * 3 / 2; }, 3s));
        panel.orderOut();
    }
}

// openbox's window switcher (Alt+Tab) passes over the panel to the next normal window.
TEST(PanelWindowStateTest, TheWindowSwitcherPassesOverIt) {
    test::qtApplication();
    const auto windowManager = test::startWindowManager();
    QWidget first;
    first.setWindowTitle(QStringLiteral("first"));
    first.setGeometry(600, 100, 200, 100);
    first.show();
    QWidget second;
    second.setWindowTitle(QStringLiteral("second"));
    second.setGeometry(600, 300, 200, 100);
    second.show();
    ASSERT_TRUE(test::waitUntil([&] {
        second.activateWindow();
        return second.isActiveWindow();
    }));
    X11PanelWindowSystem windowSystem;
    PopupPanel panel(new QWidget, windowSystem);
    panel.setFrame({100, 100, 470, 246});
    panel.orderFrontRegardless();
    ASSERT_TRUE(test::waitUntil([&] {
        return has(property(static_cast<xcb_window_t>(panel.winId()), "_NET_WM_STATE"),
                   "_NET_WM_STATE_ABOVE");
    }));
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        QWidget* from = first.isActiveWindow() ? &first : &second;
        QWidget* to = from == &first ? &second : &first;
        test::run({"xdotool", "key", "alt+Tab"});
        EXPECT_TRUE(test::waitUntil([&] { return to->isActiveWindow() || panel.isKeyWindow(); }));
        EXPECT_FALSE(panel.isKeyWindow());
    }
}

// With its image or, when that cannot be made, without it.
TEST(TrayTest, ItemDocksInATrayHostThatStartsLater) {
    test::qtApplication();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QtStatusBar bar;
    auto item = bar.createStatusItem();
    auto imageless = bar.createStatusItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(imageless, nullptr);
    EXPECT_TRUE(item->setImage("book.closed", "Veltaro"));
    EXPECT_FALSE(imageless->setImage("no.such.symbol", "Veltaro"));
    test::ChildProcess tray({"trayer", "--edge", "top", "--widthtype", "pixel", "--width", "200"});
    ASSERT_TRUE(test::waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    for (StatusItem* docked : {item.get(), imageless.get()}) {
        auto& icon = static_cast<QtStatusItem&>(*docked).systemTrayIcon();
        EXPECT_TRUE(test::waitUntil([&] {
            QCoreApplication::processEvents();
            return icon.geometry().isValid() && !icon.geometry().isEmpty();
        }));
    }
}

} // namespace
} // namespace veltaro
