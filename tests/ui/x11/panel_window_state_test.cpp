// The popup panel and the tray on a real X server: the window manager hints and a tray host.

#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/window_manager.h"
#include "ui/popup_panel.h"
#include "ui/qt_status_item.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {
namespace {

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
    PopupPanel panel(new QWidget);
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
    PopupPanel panel(new QWidget);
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
