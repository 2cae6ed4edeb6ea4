// Escape on a real X server, with the web engine's preview holding the keyboard focus.

#include "app/popup_model.h"
#include "support/child_process.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"
#include "support/qt_application.h"
#include "support/window_manager.h"
#include "platform/x11/x11_panel_window_system.h"
#include "ui/popup_panel.h"
#include "ui/popup_view.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view.h"
#include "ui/web_view_provider.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

WebView* findWebView(const QWidget& root) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* webView = dynamic_cast<WebView*>(child)) {
            return webView;
        }
    }
    return nullptr;
}

// One test: the engine starts once a process.
TEST(PopupEscapeTest, ClosesWhileThePreviewHasTheFocus) {
    prepareForWebEngine();
    test::qtApplication();
    const auto windowManager = test::startWindowManager();
    PopupModel model;
    int closes = 0;
    FakePasteboard pasteboard;
    testing::FakeWorkspace workspace;
    PluginWebViewProvider webViews;
    auto* view = new PopupView(model, {.close = [&] { ++closes; }}, QColor(Qt::cyan),
                               ResultServices{pasteboard, workspace, webViews});
    model.setState(popup::Results{{{Collection::quran, "2:255"}}});
    X11PanelWindowSystem windowSystem;
    PopupPanel panel(view, windowSystem);
    panel.setFrame({100, 100, 470, 540});
    // Shown without the focus, as for a selected citation: the click into the page below
    // gives the window and the engine's own widget the focus.
    panel.orderFrontRegardless();
    ASSERT_TRUE(test::waitUntil([&] { return panel.isVisible(); }));
    WebView* preview = findWebView(*view);
    ASSERT_NE(preview, nullptr);

    // A page, and a text field filling one: the engine keeps the editing keys of a field.
    for (const std::string page :
         {"<p>Quran 2:255</p>", "<textarea style='position:fixed;inset:0'></textarea>"}) {
        SCOPED_TRACE(page);
        bool loaded = false;
        preview->setEvents({.finished = [&] { loaded = true; }});
        preview->load("data:text/html," + page);
        ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 30s));
        const QPoint centre = preview->mapToGlobal(preview->rect().center());
        ASSERT_TRUE(test::waitUntil(
            [&] {
                test::run({"xdotool", "mousemove", std::to_string(centre.x()),
                           std::to_string(centre.y()), "click", "1"});
                QWidget* focus = QApplication::focusWidget();
                return focus && preview->isAncestorOf(focus);
            },
            30s));
        const int before = closes;
        test::run({"xdotool", "key", "Escape"});
        EXPECT_TRUE(test::waitUntil([&] { return closes > before; }));
    }
}

} // namespace
} // namespace veltaro
