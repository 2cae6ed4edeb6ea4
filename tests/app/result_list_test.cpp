/*
 * Exercises the state behind the list of results and its page preview, without any window. The
 * selection holds the references and the chosen one, and derives from them the text to copy and
 * the button titles, which also reflect how the last copy or browser attempt went. A fake
 * workspace keeps the failure callbacks it is given, so a test can fire them late, out of order or
 * after the selection is gone. The preview tests cover when an address is loaded and when loading
 * counts as over.
 */
#include "app/page_preview.h"
#include "app/result_selection.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

const Reference quran{Collection::quran, "2:255-257"};
const Reference bukhari{Collection::bukhari, "1"};
const Reference muslim{Collection::muslim, "1907a"};

TEST(ResultSelectionTest, ShowsTheChosenReferenceWhileItIsInTheList) {
    ResultSelection selection({quran, bukhari});
    EXPECT_EQ(selection.shown(), quran);
    selection.select(bukhari);
    EXPECT_EQ(selection.shown(), bukhari);
    selection.setReferences({quran, bukhari}); // the same list keeps the choice
    EXPECT_EQ(selection.shown(), bukhari);
    // Bukhari is in this list too, yet the choice is dropped: it is kept for an equal list, not
    // for a reference that happens to be in both.
    selection.setReferences({muslim, bukhari}); // new results start at their first
    EXPECT_EQ(selection.shown(), muslim);
    selection.select(quran); // not among them
    EXPECT_EQ(selection.shown(), muslim);
}

TEST(ResultSelectionTest, CopiesEveryTitleAndAddressAndSaysCopiedOnlyOnSuccess) {
    ResultSelection one({bukhari});
    EXPECT_EQ(one.copyButtonTitle(), "Copy Link");
    ResultSelection two({quran, bukhari});
    EXPECT_EQ(two.copyButtonTitle(), "Copy Links");
    EXPECT_EQ(two.copyText(),
              quran.title() + "\n" + quran.url() + "\n\n" + bukhari.title() + "\n" + bukhari.url());

    FakePasteboard clipboard;
    // A refused write must leave the title as it was, or the user would paste something old
    // believing it was the link.
    clipboard.refusesText = true;
    two.copy(clipboard);
    EXPECT_EQ(two.copyButtonTitle(), "Copy Links");
    clipboard.refusesText = false;
    two.copy(clipboard);
    EXPECT_EQ(clipboard.plainText(), two.copyText());
    EXPECT_EQ(two.copyButtonTitle(), "Copied");
}

TEST(ResultSelectionTest, SaysSoWhileTheBrowserCouldNotOpenThePage) {
    ResultSelection selection({quran, bukhari});
    EXPECT_EQ(selection.browserButtonTitle(), "Browser");
    EXPECT_EQ(selection.browserButtonHelp(), "");

    testing::FakeWorkspace workspace; // opens nothing
    selection.select(bukhari);
    // The empty callback is a valid argument: a failure known at once shows in the state without
    // it.
    selection.openInBrowser(workspace, {});
    EXPECT_EQ(workspace.opened, std::vector<std::string>{bukhari.url()});
    EXPECT_TRUE(selection.browserFailed());
    EXPECT_EQ(selection.browserButtonTitle(), "Not Opened");
    EXPECT_EQ(selection.browserButtonHelp(),
              "No browser could open the page. Copy the link instead.");

    // A new attempt that succeeds takes back the earlier failure, title and all.
    workspace.openable.insert(bukhari.url());
    selection.openInBrowser(workspace, {});
    EXPECT_FALSE(selection.browserFailed());
    EXPECT_EQ(selection.browserButtonTitle(), "Browser");
}

TEST(ResultSelectionTest, AFailureKnownOnlyLaterShowsUnlessANewerAttemptCame) {
    ResultSelection selection({quran, bukhari});
    testing::FakeWorkspace workspace;
    workspace.openable = {quran.url(), bukhari.url()};
    int reported = 0;
    const auto report = [&] { ++reported; };

    selection.openInBrowser(workspace, report);
    EXPECT_FALSE(selection.browserFailed()); // handed on, and no news is no failure
    // The workspace stores one callback for each page it accepted, in order, so index 0 belongs to
    // the first attempt.
    workspace.lateFailures[0]();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(selection.browserFailed());
    EXPECT_EQ(selection.browserButtonTitle(), "Not Opened");

    selection.openInBrowser(workspace, report); // the user tries again
    EXPECT_EQ(selection.browserButtonTitle(), "Browser");
    selection.select(bukhari);
    selection.openInBrowser(workspace, report);
    // The third attempt has already begun, so this callback must neither change the state nor call
    // the report; the count stays at 1. Index 2 belongs to the latest attempt and raises it to 2.
    workspace.lateFailures[1](); // the attempt before the latest
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(selection.browserFailed());
    workspace.lateFailures[2]();
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(selection.browserFailed());
}

TEST(ResultSelectionTest, ALateFailureAfterTheListHasGoneIsDropped) {
    testing::FakeWorkspace workspace;
    workspace.openable = {quran.url()};
    bool reported = false;
    {
        // The selection is destroyed at the end of this block while the workspace still holds its
        // callback, which therefore must not reach into the selection when it fires.
        ResultSelection selection({quran});
        selection.openInBrowser(workspace, [&] { reported = true; });
    }
    workspace.lateFailures[0]();
    EXPECT_FALSE(reported);
}

TEST(PreviewCoordinatorTest, LoadsEachAddressOnceAndNotWhatIsShown) {
    PreviewModel model;
    PreviewCoordinator coordinator(model);
    EXPECT_TRUE(coordinator.shouldLoad(std::nullopt, "a"));
    EXPECT_FALSE(coordinator.shouldLoad(std::nullopt, "a")); // still on its way
    EXPECT_FALSE(coordinator.shouldLoad("b", "b"));          // already shown
    // The refusal just before must not have recorded "b" as requested, or this call would be taken
    // for a load still on its way.
    EXPECT_TRUE(coordinator.shouldLoad("a", "b"));
    EXPECT_EQ(coordinator.lastRequestedURL(), "b");
}

TEST(PreviewCoordinatorTest, EveryEndOfANavigationStopsTheSpinner) {
    PreviewModel model;
    PreviewCoordinator coordinator(model);
    coordinator.didStartNavigation();
    EXPECT_TRUE(model.isLoading());
    coordinator.didFailNavigation(); // before the page arrived
    // A failure has to end the loading state as a finish does, or the spinner would turn on for
    // good.
    EXPECT_FALSE(model.isLoading());
    coordinator.didStartNavigation();
    coordinator.didFinishNavigation();
    EXPECT_FALSE(model.isLoading());
}

} // namespace
} // namespace veltaro
