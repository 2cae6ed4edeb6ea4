#include "support/child_process.h"
#include "support/qt_application.h"
#include "platform/x11/x11_panel_window_system.h"
#include "ui/popup_panel.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view.h"
#include "ui/web_view_provider.h"

#include <QVBoxLayout>
#include <chrono>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

// The first preview brings OpenGL composition into the panel; a panel that had to be made
// anew for it would drop the keyboard focus the user was typing with and its window states.
TEST(PanelPreviewTest, KeepsItsWindowAndTheFocusWhenTheFirstPreviewAppears) {
    prepareForWebEngine();
    test::qtApplication();
    test::ChildProcess windowManager({"openbox", "--sm-disable"});
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    X11PanelWindowSystem windowSystem;
    PopupPanel panel(view, windowSystem);
    panel.setFrame({100, 100, 470, 540});
    panel.orderFrontRegardless();
    ASSERT_TRUE(test::waitUntil([&] {
        panel.makeKeyWindow();
        return panel.isKeyWindow();
    }));
    const WId window = panel.winId();

    PluginWebViewProvider webViews;
    WebView* preview = webViews.createWebView(view);
    ASSERT_NE(preview, nullptr);
    bool finished = false;
    preview->setEvents({.finished = [&] { finished = true; }});
    layout->addWidget(preview);
    preview->load("data:text/html,<p>Quran 2:255</p>");
    ASSERT_TRUE(test::waitUntil([&] { return finished; }, 30s));

    // Made anew, the window would have lost the focus and its window states.
    EXPECT_EQ(panel.winId(), window);
}

} // namespace
} // namespace veltaro
