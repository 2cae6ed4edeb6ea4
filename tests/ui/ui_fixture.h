#pragma once

#include "app/popup_model.h"
#include "app/popup_view_factory.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"
#include "ui/popup_view.h"
#include "ui/web_view.h"
#include "ui/web_view_provider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace veltaro::testing {

// A web view that records what it is asked to load; the test plays the engine's events.
class FakeWebView : public WebView {
  public:
    using WebView::WebView;

    std::vector<std::string> loads;
    std::optional<std::string> shown;
    int stops = 0;

    std::optional<std::string> currentURL() const override { return shown; }
    void load(const std::string& url) override {
        loads.push_back(url);
        shown = url;
    }
    void stop() override { ++stops; }

    void start() { reportStarted(); }
    void finish() { reportFinished(); }
    void fail() { reportFailed(); }
};

class FakeWebViews : public WebViewProvider {
  public:
    bool unavailable = false;
    std::vector<FakeWebView*> made;

    WebView* createWebView(QWidget* parent) override {
        if (unavailable) {
            return nullptr;
        }
        made.push_back(new FakeWebView(parent));
        return made.back();
    }
    FakeWebView& last() { return *made.back(); }
};

// The callbacks of the popup, counted.
struct RecordedCallbacks {
    const PopupModel& model;
    std::vector<std::string> searches;
    std::vector<std::string> queriesAtSearch;
    int readScreen = 0, openSetup = 0, backToLookup = 0, allowSelection = 0, allowScreen = 0,
        refreshPermissions = 0, close = 0;

    PopupCallbacks callbacks() {
        return {
            .search =
                [this](const std::string& text) {
                    searches.push_back(text);
                    queriesAtSearch.push_back(model.query());
                },
            .readScreen = [this] { ++readScreen; },
            .openSetup = [this] { ++openSetup; },
            .backToLookup = [this] { ++backToLookup; },
            .allowSelection = [this] { ++allowSelection; },
            .allowScreen = [this] { ++allowScreen; },
            .refreshPermissions = [this] { ++refreshPermissions; },
            .close = [this] { ++close; },
        };
    }
};

inline Reference quran(const std::string& number) {
    return {Collection::quran, number};
}
inline Reference bukhari(const std::string& number) {
    return {Collection::bukhari, number};
}

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Texts of the buttons of `root` that are on screen, in the order they were made.
inline std::vector<std::string> shownButtons(const QWidget& root) {
    std::vector<std::string> titles;
    for (auto* button : root.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            titles.push_back(button->text().toStdString());
        }
    }
    return titles;
}

inline QAbstractButton* shownButton(const QWidget& root, const std::string& title) {
    for (auto* button : root.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().toStdString() == title) {
            return button;
        }
    }
    return nullptr;
}

// Texts of the labels of `root` that are on screen, as read: without the markup of rich text.
inline std::vector<std::string> shownLabels(const QWidget& root) {
    std::vector<std::string> texts;
    for (auto* label : root.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            const QString text = label->textFormat() == Qt::RichText
                                     ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                     : label->text();
            texts.push_back(text.toStdString());
        }
    }
    return texts;
}

// A popup view on screen over a model, with recorded callbacks and fake services.
class PopupFixture : public ::testing::Test {
  protected:
    PopupModel model;
    RecordedCallbacks recorded{model};
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeWebViews webViews;
    std::unique_ptr<PopupView> view;

    void SetUp() override {
        view = std::make_unique<PopupView>(model, recorded.callbacks(), QColor(0x30, 0xB0, 0xC7),
                                           ResultServices{pasteboard, workspace, webViews});
        view->resize(470, 580);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override {
        view.reset();
        // Pages left behind are deleted later: let that happen within the test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets posted work (deferred deletions, the preview's reports) run.
    static void settle() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

} // namespace veltaro::testing
