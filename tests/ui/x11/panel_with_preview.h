#pragma once

// The popup's panel on the test's X server, managed by openbox, over a popup view whose
// result page has the real web engine's preview.

#include "app/popup_model.h"
#include "platform/x11/x11_panel_window_system.h"
#include "support/child_process.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"
#include "support/qt_application.h"
#include "support/window_manager.h"
#include "ui/deferred_web_view.h"
#include "ui/popup_panel.h"
#include "ui/popup_view.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view_provider.h"

#include <QApplication>
#include <QWindow>
#include <memory>
#include <string>

namespace veltaro::test {

class PanelWithPreview {
  public:
    // The engine's view, once the result page's preview has made it (within 30 s); none
    // without a result page.
    DeferredWebView* waitForEngineView() {
        DeferredWebView* preview = nullptr;
        for (QWidget* child : panel.findChildren<QWidget*>()) {
            if ((preview = dynamic_cast<DeferredWebView*>(child))) {
                break;
            }
        }
        if (!preview || !waitUntil([&] { return preview->engineView() != nullptr; },
                                   std::chrono::seconds(30))) {
            return nullptr;
        }
        return preview;
    }

    // Loads the page ("data:text/html,…") into the preview; whether it loaded within 30 s.
    static bool load(WebView& preview, const std::string& page) {
        bool loaded = false;
        preview.setEvents({.finished = [&] { loaded = true; }});
        preview.load(page);
        const bool done = waitUntil([&] { return loaded; }, std::chrono::seconds(30));
        preview.setEvents({});
        return done;
    }

    // The engine's view has a window of its own, the one child window of the popup's: the
    // keyboard focus is in the preview when that window has it, or one of its widgets.
    static bool hasFocus(const QWidget& preview) {
        const QWidget* widget = QApplication::focusWidget();
        const QWindow* window = QGuiApplication::focusWindow();
        return (widget && preview.isAncestorOf(widget)) ||
               (window && window->parent() && window->parent() == preview.window()->windowHandle());
    }

    static void click(const QPoint& at) {
        run({"xdotool", "mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
    }

  private:
    // Before the application: under root the engine needs its sandbox off.
    QApplication& app_ = (prepareForWebEngine(), qtApplication());
    std::unique_ptr<ChildProcess> windowManager_ = startWindowManager();

  public:
    PopupModel model;
    int closes = 0;
    FakePasteboard pasteboard;
    testing::FakeWorkspace workspace;
    PluginWebViewProvider webViews;
    X11PanelWindowSystem windowSystem;
    PopupPanel panel{new PopupView(model, {.close = [this] { ++closes; }}, QColor(0x30, 0xB0, 0xC7),
                                   ResultServices{pasteboard, workspace, webViews}),
                     windowSystem};
};

} // namespace veltaro::test
