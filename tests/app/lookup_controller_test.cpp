/*
 * Drives the lookup controller through a fixture whose selection, screen text, permissions,
 * pointer and mouse monitor are set by hand, then checks popup state, window and model. A shortcut
 * press queues a selection read; when that finds nothing, a screen read may follow. Background
 * work and its delivery to the main side run only when a test steps the executor, so tests can
 * change permissions, close the popup or start another lookup in between. A table covers the
 * outcomes of single actions, and the separate tests cover order, cancellation and lifetime.
 */
#include "app/popup_metrics.h"
#include "app/wording.h"
#include "core/lookup_input.h"
#include "support/controller_fixture.h"

#include <functional>
#include <ostream>

namespace veltaro::testing {
namespace {

const std::vector<Reference> quran2_255{{Collection::quran, "2:255"}};
const std::vector<Reference> bukhari1{{Collection::bukhari, "1"}};

// Expected when the selection is empty and no screen read follows, be it because the fallback is
// off, capture is not allowed or the pointer is unknown.
popup::Message noSelection() {
    return {"No selected text found", "Select text in the other app and keep your pointer over "
                                      "it, or paste the reference here."};
}
// Expected when the screen was read but no candidate held a reference.
popup::Message nothingNearPointer() {
    return {"No reference found near the pointer",
            "Point directly at a reference such as Quran 2:255 or Bukhari 1, or enter it above."};
}

// One scenario: act sets up the fixture and triggers the lookup, and the rest says what the popup
// must then show.
struct StateRow {
    // Also serves as the test's name suffix, so it must be unique and made of characters
    // GoogleTest accepts in names.
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
    std::function<void(ControllerTest&)> act;
    State expected;
    // Whether the popup takes the keyboard. This is separate from focusesSearch(): an invalid
    // typed reference gives a Message, for which focusesSearch() is true, yet the window must not
    // become key.
    bool focus;
};

class StateTableTest : public ControllerTest, public ::testing::WithParamInterface<StateRow> {
    // Test declares TestBody pure virtual, so this makes the class concrete. TEST_P derives its
    // own class and overrides the body there.
    void TestBody() override {}
};

TEST_P(StateTableTest, RendersTheStateOfEachOutcome) {
    const StateRow& row = GetParam();
    row.act(*this);
    EXPECT_EQ(state(), row.expected);
    // Compares against the height computed for the expected state; the actual numbers are pinned
    // in PopupMetricsTest.
    EXPECT_EQ(window().frame.height, popupHeight(row.expected));
    EXPECT_TRUE(window().visible);
    if (row.focus) {
        EXPECT_TRUE(window().key);
        EXPECT_EQ(app->model().focusSearch(), focusesSearch(row.expected));
    } else {
        // Counting calls is stricter than checking key, as it also catches a window that took the
        // keyboard and lost it again.
        EXPECT_EQ(window().makeKeyCount, 0);
    }
}

// Runs a press to its end, including a screen read that follows an empty selection. Rows that
// change something midway call hotkeyPressed() and step the executor themselves.
void pressShortcut(ControllerTest& t) {
    t.app->hotkeyPressed();
    t.executor.runAll();
}

// The typed rows never run the executor, so lookUp() must set the final state before it returns.
INSTANTIATE_TEST_SUITE_P(
    Rows, StateTableTest,
    ::testing::Values(
        StateRow{"typedReferences",
                 [](ControllerTest& t) { t.app->lookUp("Quran 2:255", LookupSource::typed); },
                 popup::Results{quran2_255}, false},
        StateRow{"selectedReferences",
                 [](ControllerTest& t) {
                     t.textCapture.selection = Selection{Selection::Text{"Bukhari 1"}};
                     pressShortcut(t);
                 },
                 popup::Results{bukhari1}, false},
        StateRow{"screenReferences",
                 [](ControllerTest& t) {
                     // No selection is set here, so the press falls through to the screen text.
                     t.textCapture.screenText = screen_text::Candidates{{"Quran 2:255"}};
                     pressShortcut(t);
                 },
                 popup::Results{quran2_255}, false},
        StateRow{"typedInvalid",
                 [](ControllerTest& t) { t.app->lookUp("Quran 200:1", LookupSource::typed); },
                 popup::Message{"Check the reference",
                                *LookupInput::parse("Quran 200:1", LookupSource::typed).message()},
                 false},
        StateRow{"selectedInvalid",
                 [](ControllerTest& t) {
                     // Selected text without a reference is reported as invalid. The screen
                     // fallback is for an empty selection, not for an unusable one.
                     t.textCapture.selection = Selection{Selection::Text{"hello"}};
                     pressShortcut(t);
                 },
                 popup::Message{"Check the reference",
                                *LookupInput::parse("hello", LookupSource::selection).message()},
                 false},
        StateRow{"typedBlank", [](ControllerTest& t) { t.app->lookUp(" \n\t ", LookupSource::typed); },
                 popup::Ready{}, true},
        StateRow{"noAccessibilityFallbackOff",
                 [](ControllerTest& t) {
                     t.permissions.accessibility = false;
                     // The false argument turns the screen fallback off. Without accessibility
                     // there is then nothing to read, and the permission page appears without any
                     // queued work.
                     t.app->lookupSelection({700, 450}, false);
                 },
                 popup::SelectedTextPermission{}, true},
        StateRow{"noPermissionAtAll",
                 [](ControllerTest& t) {
                     t.permissions.accessibility = false;
                     t.permissions.capture = false;
                     pressShortcut(t);
                 },
                 popup::SelectedTextPermission{}, true},
        StateRow{"protectedField",
                 [](ControllerTest& t) {
                     // A protected field differs from an empty selection: the lookup stops here,
                     // although a shortcut press would otherwise go on to the screen.
                     t.textCapture.selection = Selection{Selection::Protected{}};
                     pressShortcut(t);
                 },
                 popup::Message{"Protected field",
                                "Move away from the password field or enter a reference here."},
                 true},
        StateRow{"nothingSelectedFallbackOff",
                 [](ControllerTest& t) {
                     // Capture is allowed, so the false argument is what keeps the empty selection
                     // from leading to a screen read.
                     t.app->lookupSelection({700, 450}, false);
                     t.executor.runAll();
                 },
                 noSelection(), true},
        StateRow{"nothingSelectedNoCapture",
                 [](ControllerTest& t) {
                     // Reaches the same message by the other route: the fallback is on, but
                     // capture is not allowed.
                     t.permissions.capture = false;
                     pressShortcut(t);
                 },
                 noSelection(), true},
        StateRow{"accessibilityWithdrawnMeanwhile",
                 [](ControllerTest& t) {
                     t.permissions.capture = false;
                     t.app->hotkeyPressed();
                     // The press queued the selection read while access was still granted.
                     // Permission is looked at again afterwards, so the result is the permission
                     // page and not the "no selection" message.
                     t.permissions.accessibility = false;
                     t.executor.runAll();
                 },
                 popup::SelectedTextPermission{}, true},
        StateRow{"noDisplayUnderAnchor",
                 [](ControllerTest& t) {
                     // An empty region means no display lies under the anchor, so there is nothing
                     // to capture.
                     t.textCapture.captureRegion.reset();
                     pressShortcut(t);
                 },
                 popup::Message{"Screen unavailable",
                                "Move the pointer over a visible display and try again."},
                 false},
        StateRow{"noAccessibilityReadsTheScreenAtOnce",
                 [](ControllerTest& t) {
                     // Without accessibility the selection step is skipped and the press itself
                     // starts the screen read, hence Loading before the executor has run.
                     t.permissions.accessibility = false;
                     t.app->hotkeyPressed();
                 },
                 popup::Loading{"Reading near the pointer\u2026"}, false},
        StateRow{"screenReadStarted", [](ControllerTest& t) { t.app->scanScreen(); },
                 popup::Loading{"Reading near the pointer\u2026"}, false},
        StateRow{"noCandidateHasReferences",
                 [](ControllerTest& t) {
                     t.textCapture.screenText = screen_text::Candidates{{"hello", "world"}};
                     pressShortcut(t);
                 },
                 nothingNearPointer(), true},
        StateRow{"screenFailedCaptureAllowed",
                 [](ControllerTest& t) {
                     // An error without a special cause, with capture still allowed, gives the
                     // general message.
                     t.textCapture.screenText = PlatformError{"no display"};
                     pressShortcut(t);
                 },
                 popup::Message{"Screen lookup unavailable", "The display could not be read. Try "
                                                             "again or enter the reference above."},
                 false},
        StateRow{"screenFailedRecognitionDataMissing",
                 [](ControllerTest& t) {
                     // The cause picks the text here, even though capture is allowed as in the row
                     // above.
                     t.textCapture.screenText =
                         PlatformError{"no data", PlatformError::Cause::recognitionDataMissing};
                     pressShortcut(t);
                 },
                 popup::Message{"Screen lookup unavailable",
                                std::string(text(Text::recognitionDataMissing))},
                 false},
        StateRow{"screenFailedCaptureWithdrawn",
                 [](ControllerTest& t) {
                     t.textCapture.screenText = PlatformError{"denied"};
                     t.app->hotkeyPressed();
                     t.executor.runBackground(); // the selection
                     t.executor.runMain();
                     // The two steps above finish the empty selection and move on to the screen
                     // read while capture is allowed. Withdrawing it earlier would end in the "no
                     // selection" message, as in nothingSelectedNoCapture; now the failed read is
                     // explained by the missing permission.
                     t.permissions.capture = false;
                     t.executor.runAll();
                 },
                 popup::Message{"Screen lookup unavailable",
                                std::string(text(Text::screenRecordingDenied))},
                 false},
        StateRow{"backToLookup",
                 [](ControllerTest& t) {
                     t.app->lookUp("Quran 2:255", LookupSource::typed);
                     // Results did not take the keyboard, but going back to the search page does.
                     t.callbacks().backToLookup();
                 },
                 popup::Ready{}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopupMetricsTest, HeightsAndFocusPerState) {
    struct Row {
        State state;
        double height;
        bool focusesSearch;
    };
    // Results grow with their content: one reference gives 540 and two give 580, so the second
    // adds 40.
    const std::vector<Row> rows{
        {popup::Loading{"x"}, 156, false},
        {popup::Message{"t", "d"}, 260, true},
        {popup::Results{quran2_255}, 540, false},
        {popup::Results{{quran2_255[0], bukhari1[0]}}, 580, false},
        {popup::Ready{}, 246, true},
        {popup::Setup{}, 274, false},
        {popup::SelectedTextPermission{}, 250, true},
        {popup::Sources{}, 400, false},
    };
    for (const auto& row : rows) {
        // The variant index is streamed so that a failure in this loop tells which kind of state
        // it was; both Results rows share one index.
        EXPECT_EQ(popupHeight(row.state), row.height) << row.state.index();
        EXPECT_EQ(focusesSearch(row.state), row.focusesSearch) << row.state.index();
    }
}

TEST_F(ControllerTest, LookUpCutsToTheCharacterLimitBeforeTrimming) {
    // Two spaces and 7996 x's make 7998 characters, so a limit of 8000 leaves room for "Qu".
    // Trimming then drops the spaces. Trimming first would have kept "Qura".
    std::string text = "  " + std::string(7996, 'x') + "Quran 2:255";
    app->lookUp(text, LookupSource::typed);
    EXPECT_EQ(app->model().query(), std::string(7996, 'x') + "Qu");
}

TEST_F(ControllerTest, BlankTextLeavesTheQueryAlone) {
    app->lookUp("Quran 2:255", LookupSource::typed);
    // Blank input is not stored, so the earlier reference stays in the search field's query.
    app->lookUp("\n  ", LookupSource::typed);
    EXPECT_EQ(app->model().query(), "Quran 2:255");
}

TEST_F(ControllerTest, ShortcutClosesAKeyPopupWithoutLookingUp) {
    app->openSearch();
    ASSERT_TRUE(window().key);
    // With the pointer elsewhere, the popup being key is the one reason left for the press to
    // close it; a popup without the keyboard would be followed by a new lookup.
    screens.pointer = {100, 100}; // away from the popup
    app->hotkeyPressed();
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(executor.pendingBackground(), 0u);
}

TEST_F(ControllerTest, ShortcutOverTheVisiblePopupOnlyClosesIt) {
    app->lookUp("Quran 2:255", LookupSource::typed);
    // The popup must not be key here, or the previous test's rule would close it and the pointer's
    // position would prove nothing.
    ASSERT_FALSE(window().key);
    screens.pointer = {window().frame.midX(), window().frame.midY()};
    app->hotkeyPressed();
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(executor.pendingBackground(), 0u);
}

TEST_F(ControllerTest, ShortcutElsewhereClosesAndLooksUpAtThePointer) {
    app->lookUp("Quran 2:255", LookupSource::typed);
    screens.pointer = {100, 800};
    textCapture.selection = Selection{Selection::Text{"Bukhari 1"}};
    app->hotkeyPressed();
    // Checked before the executor runs: hiding the old popup and moving the anchor belong to the
    // press itself, not to the queued read.
    EXPECT_EQ(window().orderOutCount, 1);
    EXPECT_EQ(app->anchor(), (Point{100, 800}));
    executor.runAll();
    EXPECT_EQ(state(), State(popup::Results{bukhari1}));
    ASSERT_EQ(textCapture.selectionRequests.size(), 1u);
    // Accessibility space: y measured down from the top of the first screen.
    EXPECT_EQ(textCapture.selectionRequests[0].at, (Point{100, 100}));
    EXPECT_EQ(textCapture.selectionRequests[0].frontmostPID, 4242);
}

TEST_F(ControllerTest, WithoutScreensTheSelectionIsReadWithoutAPoint) {
    // Without a first screen there is no top edge to measure y from, so the point is left out but
    // the selection is still read.
    screens.all.clear();
    app->hotkeyPressed();
    executor.runAll();
    ASSERT_EQ(textCapture.selectionRequests.size(), 1u);
    EXPECT_EQ(textCapture.selectionRequests[0].at, std::nullopt);
}

TEST_F(ControllerTest, WithoutThePointerNothingIsReadAroundThePopupsPlace) {
    // The position still serves as the anchor for placing the popup, but it must not be used as a
    // point to read at.
    screens.known = false;
    screens.pointer = {500, 400};
    app->hotkeyPressed();
    EXPECT_EQ(app->anchor(), (Point{500, 400}));
    executor.runAll();
    ASSERT_EQ(textCapture.selectionRequests.size(), 1u);
    EXPECT_EQ(textCapture.selectionRequests[0].at, std::nullopt);
    EXPECT_EQ(state(), State(noSelection()));
    EXPECT_TRUE(textCapture.regionRequests.empty());
    EXPECT_FALSE(app->model().canReadScreen());
    // Called although the model says the button is off, which checks that the controller refuses
    // by itself and does not rely on the view.
    callbacks().readScreen();
    EXPECT_TRUE(textCapture.regionRequests.empty());

    permissions.accessibility = false;
    // The "no selection" popup holds the keyboard, so the first press just closes it and the
    // second one starts the lookup.
    app->hotkeyPressed();
    app->hotkeyPressed();
    executor.runAll();
    EXPECT_EQ(state(), State(popup::SelectedTextPermission{}));
    EXPECT_TRUE(textCapture.regionRequests.empty());
}

TEST_F(ControllerTest, ASecondLookupWinsOverASlowerFirst) {
    textCapture.selection = Selection{Selection::Text{"Quran 2:255"}};
    app->lookupSelection({10, 10}, true);
    app->lookupSelection({20, 20}, true);
    executor.runBackground(); // the first read finishes second in line, but first
    // The selection changes between the two reads so that the final state and query show whose
    // result was kept.
    textCapture.selection = Selection{Selection::Text{"Bukhari 1"}};
    executor.runBackground();
    executor.runMain();
    EXPECT_EQ(state(), State(popup::Results{bukhari1}));
    EXPECT_EQ(app->model().query(), "Bukhari 1");
}

TEST_F(ControllerTest, ClosingDuringAScreenReadShowsNoMessage) {
    textCapture.screenText = screen_text::Candidates{{"Quran 2:255"}};
    app->scanScreen();
    executor.runBackground();
    // The read is done but its result has not been delivered. When runAll() hands it over, it must
    // neither replace the Ready state nor bring the window back.
    app->dismiss();
    executor.runAll();
    EXPECT_EQ(state(), State(popup::Ready{}));
    EXPECT_FALSE(window().visible);
}

TEST_F(ControllerTest, OpeningSetupDuringAScreenReadKeepsTheSetupPage) {
    app->scanScreen();
    app->openSetup();
    executor.runAll();
    EXPECT_EQ(state(), State(popup::Setup{}));
    // Holding the keyboard and focusing the search field are separate: the setup page does the
    // first without the second.
    EXPECT_TRUE(window().key);
    EXPECT_FALSE(app->model().focusSearch());
    EXPECT_EQ(textCapture.textReads, 1); // the read saw the cancellation
}

TEST_F(ControllerTest, AProtectedFieldDisablesTheReadScreenButtonForTheCycle) {
    textCapture.selection = Selection{Selection::Protected{}};
    app->hotkeyPressed();
    executor.runAll();
    EXPECT_FALSE(app->model().canReadScreen());
    callbacks().readScreen();
    EXPECT_TRUE(textCapture.regionRequests.empty());
    // A new cycle lifts the block that the protected field put on screen reading.
    app->begin({1, 1});
    EXPECT_TRUE(app->model().canReadScreen());
}

TEST_F(ControllerTest, ReadScreenButtonReadsAtTheAnchorOrOpensSetup) {
    app->lookupSelection({300, 200}, false);
    executor.runAll();
    // Moves the pointer after the lookup to show that the button reads at the stored anchor (300,
    // 200), not at the current position.
    screens.pointer = {5, 5};
    callbacks().readScreen();
    EXPECT_EQ(textCapture.regionRequests, std::vector<Point>{(Point{300, 200})});
    // The same button leads to the setup page once capture is no longer allowed.
    permissions.capture = false;
    callbacks().readScreen();
    EXPECT_EQ(state(), State(popup::Setup{}));
}

TEST_F(ControllerTest, DuplicateCandidatesAreParsedOnceAndTheFirstWithReferencesWins) {
    // Candidates are tried in order: "hello" yields nothing and "Bukhari 1" ends the search, so
    // the last one loses despite its two references. The winner's text becomes the query.
    textCapture.screenText =
        screen_text::Candidates{{"hello", "hello", "Bukhari 1", "Quran 2:255, Quran 2:256"}};
    app->scanScreen();
    executor.runAll();
    EXPECT_EQ(state(), State(popup::Results{bukhari1}));
    EXPECT_EQ(app->model().query(), "Bukhari 1");
}

TEST_F(ControllerTest, UpdatePermissionsWritesOnlyWhatChanged) {
    // Brings the model in line with the permissions before subscribing, so the count starts from a
    // settled state.
    app->updatePermissions();
    int notifications = 0;
    app->model().subscribe([&] { ++notifications; });
    app->updatePermissions();
    EXPECT_EQ(notifications, 0);
    permissions.capture = false;
    app->updatePermissions();
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(app->model().captureAllowed());
    EXPECT_TRUE(app->model().accessibilityAllowed());
}

TEST_F(ControllerTest, AClickOutsideClosesThePopupAndOneInsideDoesNot) {
    app->lookUp("Quran 2:255", LookupSource::typed);
    ASSERT_TRUE(mouseMonitor.active());
    // The corner at minX, minY belongs to the popup, so a click exactly there counts as inside.
    screens.pointer = {window().frame.minX(), window().frame.minY()};
    mouseMonitor.click();
    EXPECT_TRUE(window().visible);
    screens.pointer = {1, 1};
    mouseMonitor.click();
    EXPECT_FALSE(window().visible);
    EXPECT_FALSE(mouseMonitor.active());
}

TEST_F(ControllerTest, OneMonitorPerCycleAndARefusedOneIsTriedAgain) {
    // The first lookup fails to install a monitor, the second succeeds and the third finds it in
    // place, which makes one installation in total.
    mouseMonitor.installable = false;
    app->lookUp("Quran 2:255", LookupSource::typed);
    mouseMonitor.installable = true;
    app->lookUp("Bukhari 1", LookupSource::typed);
    app->lookUp("Quran 2:255", LookupSource::typed);
    EXPECT_EQ(mouseMonitor.installed, 1);
}

TEST_F(ControllerTest, CallbacksReachTheControllerAndDoNothingOnceItIsGone) {
    app->openSearch();
    callbacks().search("Bukhari 1");
    EXPECT_EQ(state(), State(popup::Results{bukhari1}));
    callbacks().close();
    EXPECT_FALSE(window().visible);
    // Opening the search and then looking something up share one popup.
    EXPECT_EQ(popupFactory.created, 1);

    // The popup was closed above, so this press starts a lookup instead of closing a window.
    app->hotkeyPressed(); // a read in flight
    // Takes a copy, so the callbacks can still be called after the controller is destroyed.
    auto callbacksLeft = callbacks();
    app.reset();
    executor.runAll();
    callbacksLeft.search("Quran 2:255");
    callbacksLeft.openSetup();
    mouseMonitor.click();
    // The one request belongs to the press before the reset; the late callbacks and the click add
    // none.
    EXPECT_EQ(textCapture.selectionRequests.size(), 1u);
}

} // namespace
} // namespace veltaro::testing
