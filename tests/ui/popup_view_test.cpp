#include "app/popup_metrics.h"
#include "app/wording.h"
#include "core/site_settings.h"
#include "ui/popup_header.h"
#include "ui/search_bar.h"
#include "ui/setup_page.h"
#include "ui/sources_page.h"
#include "ui_fixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gmock/gmock.h>

namespace veltaro::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string readNearPointer = "Read Near Pointer";
const std::string setUpLookups = "Set Up Lookups in Other Apps…";

class PopupViewTest : public PopupFixture {
  protected:
    // The page's buttons, without the search bar's.
    std::vector<std::string> pageButtons() { return shownButtons(*view->page()); }

    void activate() {
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    QLineEdit& field() { return *view->searchBar()->field(); }
};

struct ActionsCase {
    bool accessibilityAllowed;
    bool captureAllowed;
    bool canReadScreen;
    std::vector<std::string> buttons;
};

TEST_F(PopupViewTest, ActionsRowFollowsPermissionsOnReadyAndMessagePages) {
    const std::vector<ActionsCase> cases{
        {true, true, true, {readNearPointer}},
        {false, false, true, {setUpLookups}},
        {true, false, true, {setUpLookups}},
        {false, true, true, {readNearPointer, setUpLookups}},
        // After a password field: no screen reading.
        {true, true, false, {}},
        {true, false, false, {}},
        {false, true, false, {setUpLookups}},
    };
    const std::vector<State> states{popup::Ready{}, popup::Message{"Title", "Detail"}};
    for (const State& state : states) {
        model.setState(state);
        for (const auto& c : cases) {
            model.setAccessibilityAllowed(c.accessibilityAllowed);
            model.setCaptureAllowed(c.captureAllowed);
            model.setCanReadScreen(c.canReadScreen);
            std::vector<std::string> actions;
            for (const auto& title : pageButtons()) {
                if (title == readNearPointer || title == setUpLookups) {
                    actions.push_back(title);
                }
            }
            EXPECT_EQ(actions, c.buttons)
                << "state " << state.index() << " accessibility " << c.accessibilityAllowed
                << " capture " << c.captureAllowed << " canReadScreen " << c.canReadScreen;
        }
    }
}

TEST_F(PopupViewTest, ActionButtonsCallBack) {
    model.setAccessibilityAllowed(false);
    model.setCaptureAllowed(true);
    shownButton(*view->page(), readNearPointer)->click();
    shownButton(*view->page(), setUpLookups)->click();
    EXPECT_EQ(recorded.readScreen, 1);
    EXPECT_EQ(recorded.openSetup, 1);
    EXPECT_EQ(shownButton(*view->page(), readNearPointer)->toolTip().toStdString(),
              "Read text around the pointer from a still image. No audio is captured.");
}

TEST_F(PopupViewTest, ReadyPageShowsHeadingHintAndExamples) {
    const auto sites = currentSites();
    EXPECT_THAT(shownLabels(*view->page()),
                Contains("Enter a Quran or hadith reference above, or try an example. It opens "
                         "on " +
                         sites->quran.displayName + " or " + sites->hadith.displayName + "."));
    EXPECT_THAT(shownLabels(*view->page()), Contains("Look up a reference"));
    const auto buttons = pageButtons();
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], "Quran 2:255");
    EXPECT_EQ(buttons[1], "Bukhari 1");
}

// Capsules: the ends are half circles, so the corners of the button's box show the card
// while the middle of its left edge shows the fill.
TEST_F(PopupViewTest, ExampleButtonsAreCapsules) {
    view->resize(470, 246);
    settle();
    const QImage card = view->grab().toImage();
    for (const std::string example : {"Quran 2:255", "Bukhari 1"}) {
        QAbstractButton* button = shownButton(*view->page(), example);
        ASSERT_NE(button, nullptr);
        const QRect box(button->mapTo(view.get(), QPoint(0, 0)), button->size());
        ASSERT_GT(box.height(), 10);
        const QRgb outside = card.pixel(box.left() - 2, box.center().y());
        EXPECT_NE(card.pixel(box.left() + 1, box.center().y()), outside) << example;
        for (const QPoint corner : {box.topLeft() + QPoint(1, 1), box.bottomLeft() + QPoint(1, -1),
                                    box.topRight() + QPoint(-1, 1)}) {
            EXPECT_EQ(card.pixel(corner), outside)
                << example << " " << corner.x() << "," << corner.y();
        }
    }
}

// The panel's height for the ready state leaves the page its whole bottom padding.
TEST_F(PopupViewTest, ReadyPageFitsItsPanelHeight) {
    view->resize(470, 246);
    settle();
    PopupPage& page = *view->page();
    EXPECT_LE(page.heightForWidth(page.width()), page.parentWidget()->height());
}

// A few pixels more than the panel's height come out of the bottom padding: no scroll bar
// for them. Content that does not fit still scrolls.
TEST_F(PopupViewTest, ScrollingPagesShowAScrollBarOnlyForRealOverflow) {
    const auto scrollBarShown = [&] {
        settle();
        auto* scrollArea = view->page()->findChild<QScrollArea*>();
        return scrollArea->verticalScrollBar()->isVisible();
    };
    model.setAccessibilityRequested(true);
    for (const State& state : {State{popup::Setup{}}, State{popup::Sources{}}}) {
        model.setState(state);
        const int height = static_cast<int>(popupHeight(state));
        view->resize(470, height);
        EXPECT_FALSE(scrollBarShown()) << height;
        view->resize(470, height - 60);
        EXPECT_TRUE(scrollBarShown()) << height;
    }
}

TEST_F(PopupViewTest, ExampleReplacesTheQueryThenSearches) {
    model.setQuery("Muslim 8");
    shownButton(*view->page(), "Bukhari 1")->click();
    EXPECT_THAT(recorded.queriesAtSearch, ElementsAre("Bukhari 1"));
    EXPECT_EQ(field().text().toStdString(), "Bukhari 1");
    EXPECT_THAT(recorded.searches, ElementsAre("Bukhari 1"));
}

TEST_F(PopupViewTest, LoadingAndMessagePagesShowTheirTexts) {
    model.setState(popup::Loading{"Reading near the pointer…"});
    EXPECT_THAT(shownLabels(*view->page()), ElementsAre("Reading near the pointer…"));
    model.setState(popup::Message{"No reference found", "Try Quran 2:255."});
    EXPECT_THAT(shownLabels(*view->page()), ElementsAre("No reference found", "Try Quran 2:255."));
    // A new message of the same page replaces the texts.
    model.setState(popup::Message{"Shortcut unavailable", "Another app may be using it."});
    EXPECT_THAT(shownLabels(*view->page()),
                ElementsAre("Shortcut unavailable", "Another app may be using it."));
}

TEST_F(PopupViewTest, SearchBarShowsOnLookupPagesOnly) {
    const std::vector<std::pair<State, bool>> cases{
        {popup::Loading{"…"}, true},
        {popup::Message{"t", "d"}, true},
        {popup::Results{{quran("1:1")}}, true},
        {popup::Ready{}, true},
        {popup::SelectedTextPermission{}, true},
        {popup::Setup{}, false},
        {popup::Sources{}, false},
    };
    for (const auto& [state, shown] : cases) {
        model.setState(state);
        EXPECT_EQ(view->searchBar()->isVisible(), shown) << "state " << state.index();
    }
}

struct QueryCase {
    std::string query;
    bool clearShown;
    bool lookUpEnabled;
};

TEST_F(PopupViewTest, ClearAndLookUpFollowTheQuery) {
    const std::vector<QueryCase> cases{
        {"", false, false},
        {"   ", true, false},
        {"\n\t \u00a0", true, false},
        {" Quran 2:255 ", true, true},
        {"x", true, true},
    };
    for (const auto& c : cases) {
        model.setQuery(c.query);
        EXPECT_EQ(view->searchBar()->clearButton()->isVisible(), c.clearShown) << c.query;
        EXPECT_EQ(view->searchBar()->lookUpButton()->isEnabled(), c.lookUpEnabled) << c.query;
        EXPECT_EQ(field().text(), qs(c.query));
    }
}

TEST_F(PopupViewTest, TypingEditsTheQueryAndLookUpSendsItUntrimmed) {
    activate();
    field().setFocus();
    QTest::keyClicks(&field(), " Bukhari 1 ");
    EXPECT_EQ(model.query(), " Bukhari 1 ");
    view->searchBar()->lookUpButton()->click();
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_THAT(recorded.searches, ElementsAre(" Bukhari 1 ", " Bukhari 1 "));
}

TEST_F(PopupViewTest, ReturnInAnEmptyFieldSearchesTheEmptyText) {
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_THAT(recorded.searches, ElementsAre(""));
}

TEST_F(PopupViewTest, ClearEmptiesTheQueryAndFocusesTheField) {
    activate();
    model.setQuery("Quran 2:255");
    view->searchBar()->clearButton()->click();
    EXPECT_EQ(model.query(), "");
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_TRUE(field().hasFocus());
    EXPECT_FALSE(view->searchBar()->clearButton()->isVisible());
    EXPECT_THAT(recorded.searches, IsEmpty());
}

TEST_F(PopupViewTest, FocusFollowsTheModel) {
    activate();
    model.setFocusSearch(true);
    EXPECT_TRUE(field().hasFocus());
    model.setFocusSearch(false);
    EXPECT_FALSE(field().hasFocus());
}

TEST_F(PopupViewTest, FocusRequestIsTakenOverWhenTheViewShows) {
    view->hide();
    model.setFocusSearch(true);
    view->show();
    // The field is the window's focus widget: it has the keyboard once the panel is key.
    EXPECT_EQ(view->focusWidget(), &field());
}

TEST_F(PopupViewTest, EscapeClosesOnEveryPage) {
    activate();
    const std::vector<State> states{
        popup::Loading{"…"}, popup::Message{"t", "d"}, popup::Results{{quran("2:255")}},
        popup::Ready{},      popup::Setup{},           popup::SelectedTextPermission{},
        popup::Sources{}};
    int expected = 0;
    for (const State& state : states) {
        model.setState(state);
        settle();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(recorded.close, ++expected) << "state " << state.index();
    }
    // Also while the search field is being edited.
    model.setState(popup::Ready{});
    model.setFocusSearch(true);
    QTest::keyClicks(&field(), "Quran");
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(recorded.close, ++expected);
}

TEST_F(PopupViewTest, HeaderNamesTheShortcutOnlyWhenOneIsRegistered) {
    PopupHeader& header = *view->header();
    model.setShortcut(Shortcut::controlShift);
    const std::string longForm(title(Shortcut::controlShift));
    EXPECT_TRUE(header.shortcutLabel()->isVisible());
    EXPECT_EQ(header.shortcutLabel()->text(), qs(std::string(glyphs(Shortcut::controlShift))));
    EXPECT_EQ(header.shortcutLabel()->toolTip(), qs(longForm));
    EXPECT_EQ(header.shortcutLabel()->accessibleName(), qs("Global lookup shortcut " + longForm));
    model.setShortcut(std::nullopt);
    EXPECT_FALSE(header.shortcutLabel()->isVisible());
}

TEST_F(PopupViewTest, CloseButtonCloses) {
    auto* close = view->header()->closeButton();
    EXPECT_EQ(close->accessibleName(), "Close Veltaro");
    EXPECT_EQ(close->toolTip(), "Close");
    close->click();
    EXPECT_EQ(recorded.close, 1);
}

TEST_F(PopupViewTest, SelectedTextPermissionButtonFollowsTheRequest) {
    model.setState(popup::SelectedTextPermission{});
    EXPECT_THAT(shownLabels(*view->page()),
                ElementsAre("Selected Text needs permission",
                            std::string(text(Text::selectedTextPermissionDetail))));
    EXPECT_THAT(pageButtons(), ElementsAre("Enable Selected Text…"));
    model.setAccessibilityRequested(true);
    EXPECT_THAT(pageButtons(), ElementsAre("Open Accessibility Settings…"));
    shownButton(*view->page(), "Open Accessibility Settings…")->click();
    EXPECT_EQ(recorded.allowSelection, 1);
}

struct RowCase {
    bool allowed;
    bool requested;
    std::optional<std::string> button; // none: "Enabled"
    std::string accessibleName;
};

TEST_F(PopupViewTest, SetupRowsShowEnableOpenSettingsOrEnabled) {
    model.setState(popup::Setup{});
    auto& setup = static_cast<SetupPage&>(*view->page());
    const std::vector<RowCase> cases{
        {false, false, "Enable", "Enable "},
        {false, true, "Open Settings…", "Open settings for "},
        {true, false, std::nullopt, ""},
        {true, true, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        model.setAccessibilityAllowed(c.allowed);
        model.setAccessibilityRequested(c.requested);
        model.setCaptureAllowed(c.allowed);
        model.setCaptureRequested(c.requested);
        for (auto [row, name] : {std::pair{setup.selectedTextRow(), "Selected Text"},
                                 std::pair{setup.screenLookupRow(), "Screen Lookup"}}) {
            EXPECT_EQ(row->enabledLabel()->isVisible(), !c.button.has_value()) << name;
            EXPECT_EQ(row->button()->isVisible(), c.button.has_value()) << name;
            if (c.button) {
                EXPECT_EQ(row->button()->text().toStdString(), *c.button);
                EXPECT_EQ(row->button()->accessibleName().toStdString(), c.accessibleName + name);
            }
        }
    }
}

TEST_F(PopupViewTest, SetupButtonsCallBack) {
    model.setState(popup::Setup{});
    auto& setup = static_cast<SetupPage&>(*view->page());
    setup.selectedTextRow()->button()->click();
    setup.screenLookupRow()->button()->click();
    EXPECT_EQ(recorded.allowSelection, 1);
    EXPECT_EQ(recorded.allowScreen, 1);
    EXPECT_THAT(shownLabels(setup), Contains("Lookups in other apps"));
    EXPECT_THAT(shownLabels(setup), Contains("Read the words you select in another app."));
    EXPECT_THAT(shownLabels(setup), Contains("Read a still image near your pointer. No audio."));
}

TEST_F(PopupViewTest, SetupNamesTheShortcutOnlyWhenOneIsRegistered) {
    model.setState(popup::Setup{});
    auto& setup = static_cast<SetupPage&>(*view->page());
    EXPECT_EQ(setup.shortcutLine()->text().toStdString(),
              "Press " + std::string(title(Shortcut::optionShift)) +
                  " after selecting text or pointing at it.");
    model.setShortcut(std::nullopt);
    for (const auto& label : shownLabels(setup)) {
        EXPECT_THAT(label, Not(::testing::StartsWith("Press ")));
    }
}

// The button's own click changes the page: the page must outlive its signal.
TEST_F(PopupViewTest, BackToLookupMayReplaceThePageFromItsOwnClick) {
    view.reset();
    PopupCallbacks callbacks = recorded.callbacks();
    callbacks.backToLookup = [this] { model.setState(popup::Ready{}); };
    view = std::make_unique<PopupView>(model, callbacks, QColor(Qt::cyan),
                                       ResultServices{pasteboard, workspace, webViews});
    view->show();
    model.setState(popup::Setup{});
    static_cast<SetupPage&>(*view->page()).backButton()->click();
    settle();
    EXPECT_TRUE(std::holds_alternative<popup::Ready>(model.state()));
    EXPECT_THAT(shownLabels(*view->page()), Contains("Look up a reference"));
}

// Every lookup replaces the page: the one it replaces, with its web view, must go.
TEST_F(PopupViewTest, ReplacedPagesAreDestroyedWithTheirWebViews) {
    const auto lookUp = [&](int lookup) {
        model.setState(popup::Loading{});
        model.setState(popup::Results{{quran(std::to_string(lookup)), bukhari("1")}});
        const QPointer<QWidget> page = view->page();
        const QPointer<QWidget> webView = &webViews.last();
        model.setState(popup::Ready{});
        settle();
        EXPECT_TRUE(page.isNull()) << "lookup " << lookup;
        EXPECT_TRUE(webView.isNull()) << "lookup " << lookup;
    };
    lookUp(1);
    const auto objects = view->findChildren<QObject*>().size();
    for (int lookup = 2; lookup <= 5; ++lookup) {
        lookUp(lookup);
    }
    EXPECT_EQ(view->findChildren<QObject*>().size(), objects);
}

TEST_F(PopupViewTest, SetupRefreshesPermissionsEverySecondWhileShown) {
    model.setState(popup::Setup{});
    EXPECT_EQ(recorded.refreshPermissions, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded.refreshPermissions >= 1; }, 5000));
    model.setState(popup::Ready{});
    const int count = recorded.refreshPermissions;
    QTest::qWait(1300);
    EXPECT_EQ(recorded.refreshPermissions, count);
}

TEST_F(PopupViewTest, SourcesLinksOpenTheSitesAndThePrivacyNoteIsTrue) {
    model.setState(popup::Sources{});
    auto& sources = static_cast<SourcesPage&>(*view->page());
    const auto sites = currentSites();
    ASSERT_EQ(sources.links().size(), 2u);
    EXPECT_EQ(sources.links()[0]->accessibleName().toStdString(),
              "Quran · " + sites->quran.displayName);
    EXPECT_EQ(sources.links()[1]->accessibleName().toStdString(),
              "Hadith · " + sites->hadith.displayName);
    for (auto* link : sources.links()) {
        const QString html = link->text();
        const int start = html.indexOf("href=\"") + 6;
        emit link->linkActivated(html.mid(start, html.indexOf('"', start) - start));
    }
    EXPECT_THAT(workspace.opened, ElementsAre(sites->quran.baseUrl, sites->hadith.baseUrl));
    EXPECT_THAT(shownLabels(sources), Contains("About and privacy"));
    EXPECT_THAT(shownLabels(sources),
                Contains("Hadith numbers follow the standard numbering used on " +
                         sites->hadith.displayName + "."));
    EXPECT_THAT(std::string(text(Text::privacyNote)),
                HasSubstr("The preview loads the page you look up from its site"));
    EXPECT_THAT(shownLabels(sources), Contains(std::string(text(Text::privacyNote))));
}

TEST_F(PopupViewTest, SourcesNameTheSiteThatNoBrowserCouldOpen) {
    model.setState(popup::Sources{});
    auto& sources = static_cast<SourcesPage&>(*view->page());
    const auto sites = currentSites();
    const auto activate = [&](std::size_t index, const std::string& url) {
        emit sources.links()[index]->linkActivated(QString::fromStdString(url));
    };
    const auto note = [&](const std::string& url) {
        return "No browser could open " + url + ". Copy the address instead.";
    };
    EXPECT_FALSE(sources.openFailure()->isVisibleTo(&sources));

    activate(0, sites->quran.baseUrl); // nothing opens it
    EXPECT_TRUE(sources.openFailure()->isVisibleTo(&sources));
    EXPECT_EQ(sources.openFailure()->text().toStdString(), note(sites->quran.baseUrl));

    workspace.openable.insert(sites->hadith.baseUrl);
    activate(1, sites->hadith.baseUrl);
    EXPECT_FALSE(sources.openFailure()->isVisibleTo(&sources));
    workspace.lateFailures.back()(); // its handler fails afterwards
    EXPECT_TRUE(sources.openFailure()->isVisibleTo(&sources));
    EXPECT_EQ(sources.openFailure()->text().toStdString(), note(sites->hadith.baseUrl));
}

} // namespace
} // namespace veltaro::testing

namespace veltaro::testing {
namespace {

// How far the brightest pixel of the widget's left half stands out from its darkest, as drawn
// in its window: the start of its text against the background.
int contrast(QWidget& widget) {
    const QSize half(widget.width() / 2, widget.height());
    const QImage image =
        widget.window()->grab(QRect(widget.mapTo(widget.window(), QPoint(0, 0)), half)).toImage();
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            lightest = std::max(lightest, gray);
            darkest = std::min(darkest, gray);
        }
    }
    return lightest - darkest;
}

// A dark style whose placeholder colour is its text colour, as some give.
TEST(PopupDarkStyleTest, PlaceholderIsDimmerThanTypedText) {
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    dark.setColor(QPalette::Base, QColor(0x2b, 0x2b, 0x2e));
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        dark.setColor(role, QColor(0xf2, 0xf2, 0xf2));
    }
    QApplication::setPalette(dark);
    {
        PopupModel model;
        RecordedCallbacks recorded{model};
        FakePasteboard pasteboard;
        FakeWorkspace workspace;
        FakeWebViews webViews;
        PopupView view(model, recorded.callbacks(), QColor(0x30, 0xB0, 0xC7),
                       ResultServices{pasteboard, workspace, webViews});
        view.resize(470, 246);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QLineEdit& field = *view.searchBar()->field();
        // Without the text cursor, which is as bright as the text.
        field.clearFocus();
        const int placeholder = contrast(field);
        model.setQuery("Verse or hadith reference");
        const int typed = contrast(field);
        EXPECT_LT(placeholder, typed * 3 / 4) << placeholder << " vs " << typed;
    }
    QApplication::setPalette(saved);
}

} // namespace
} // namespace veltaro::testing

namespace veltaro::testing {
namespace {

// Every accessible below `root`, depth first.
void collectAccessibles(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            found.push_back(child);
            collectAccessibles(child, found);
        }
    }
}

// The book in the header, the magnifier in the search bar and the check mark beside
// "Enabled" only decorate.
TEST_F(PopupViewTest, ScreenReadersMeetNoImages) {
    model.setAccessibilityAllowed(true);
    model.setCaptureAllowed(true);
    for (const State& state : {State{popup::Ready{}}, State{popup::Setup{}}}) {
        model.setState(state);
        settle();
        std::vector<QAccessibleInterface*> accessibles;
        collectAccessibles(QAccessible::queryAccessibleInterface(view.get()), accessibles);
        ASSERT_FALSE(accessibles.empty());
        for (QAccessibleInterface* accessible : accessibles) {
            EXPECT_NE(accessible->role(), QAccessible::Graphic)
                << accessible->object()->metaObject()->className() << " in "
                << accessible->object()->parent()->metaObject()->className();
            if (accessible->role() == QAccessible::StaticText) {
                EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
            }
        }
    }
}

} // namespace
} // namespace veltaro::testing
