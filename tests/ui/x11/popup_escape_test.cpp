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
#include "ui/deferred_web_view.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view_provider.h"

#include <QApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

DeferredWebView* findWebView(const QWidget& root) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* webView = dynamic_cast<DeferredWebView*>(child)) {
            return webView;
        }
    }
    return nullptr;
}

// The engine's view has a window of its own, the one child window of the popup's: the
// keyboard focus is in the preview when that window has it, or one of its widgets.
bool hasFocus(const QWidget& preview) {
    const QWidget* widget = QApplication::focusWidget();
    const QWindow* window = QGuiApplication::focusWindow();
    return (widget && preview.isAncestorOf(widget)) ||
           (window && window->parent() && window->parent() == preview.window()->windowHandle());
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
    DeferredWebView* preview = findWebView(*view);
    ASSERT_NE(preview, nullptr);
    // The engine's view comes once the popup is drawn.
    ASSERT_TRUE(test::waitUntil([&] { return preview->engineView() != nullptr; }, 30s));

    // A page, and a text field filling one: the engine keeps the editing keys of a field.
    for (const std::string page :
         {"<p>Quran 2:255</p>", "<textarea style='position:fixed;inset:0'></textarea>"}) {
        SCOPED_TRACE(page);
        bool loaded = false;
        preview->setEvents({.finished = [&] { loaded = true; }});
        preview->load("data:text/html," + page);
        ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 30s));
        const QPoint centre = preview->mapToGlobal(preview->rect().center());
        const auto click = [&] {
            test::run({"xdotool", "mousemove", std::to_string(centre.x()),
                       std::to_string(centre.y()), "click", "1"});
        };
        ASSERT_TRUE(test::waitUntil(
            [&] {
                click();
                return hasFocus(*preview);
            },
            30s));
        // The popup still counts as the key window: the shortcut closes it.
        EXPECT_TRUE(panel.isKeyWindow());
        // A click into a page that has the keyboard leaves it there, though openbox gives the
        // focus to the popup's window at every click.
        click();
        test::waitUntil([] { return false; }, 500ms);
        EXPECT_TRUE(hasFocus(*preview));
        const int before = closes;
        test::run({"xdotool", "key", "Escape"});
        EXPECT_TRUE(test::waitUntil([&] { return closes > before; }));
    }
}

} // namespace
} // namespace veltaro
