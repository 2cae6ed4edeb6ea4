/*
 * Checks how the selected text is fetched by way of the clipboard: the user's contents are saved,
 * a copy keystroke is posted, the clipboard is polled until the copy lands, its text is cleaned,
 * and the saved contents go back. The fakes run on a virtual clock, so a copy or another
 * application's write lands at a set moment while the code under test sleeps. Hooks on the fake
 * clipboard slip foreign writes in between two steps. The tests judge the returned text, the final
 * contents and the log of clears and writes.
 */
#include "app/pasteboard_copy.h"
#include "support/fake_clock.h"
#include "support/fake_copy_keystroke.h"
#include "support/fake_pasteboard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <utility>

namespace veltaro {
namespace {

// Counts only what the code under test does: tests in which another application wrote to the fake
// still expect false here.
bool wrote(const FakePasteboard& pasteboard) {
    return std::ranges::any_of(
        pasteboard.log, [](const std::string& call) { return call == "clear" || call == "write"; });
}

class PasteboardCopyTest : public ::testing::Test {
  protected:
    PasteboardCopyTest() { pasteboard.contents = userContents; }

    std::optional<CleanedText> copy() {
        return copySelectionViaPasteboard(pasteboard, keystroke, clock);
    }

    // The image bytes include a zero and 0xff, so a save that went through C strings or UTF-8 text
    // would damage them.
    const std::vector<PasteboardItem> userContents{
        {{{"image/png", Bytes{0x89, 'P', 'N', 'G', 0x00, 0xff}},
          {FakePasteboard::plainTextType, bytes("the user's text")}}}};

    // The keystroke is built from the clock and the pasteboard, so both have to be declared before
    // it.
    FakeClock clock;
    FakePasteboard pasteboard;
    FakeCopyKeystroke keystroke{clock, pasteboard};
};

TEST_F(PasteboardCopyTest, TakesTheCopyAndRestoresImageAndStringByteForByte) {
    keystroke.copyLandsAfter(0.05, {textItem("  Quran 2:255\n")});
    EXPECT_EQ(copy(), CleanedText{"Quran 2:255"});
    EXPECT_EQ(keystroke.posts, 1);
    EXPECT_EQ(pasteboard.contents, userContents);
    // Put back in one step: a clipboard manager would fill a cleared clipboard at once.
    EXPECT_EQ(std::ranges::count(pasteboard.log, "clear"), 0);
}

TEST_F(PasteboardCopyTest, PollsEveryFifteenMillisecondsForAtMostTheWait) {
    EXPECT_EQ(copy(), std::nullopt);
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_TRUE(std::ranges::all_of(clock.sleeps, [](double s) { return s == 0.015; }));
    const double waited = std::accumulate(clock.sleeps.begin(), clock.sleeps.end(), 0.0);
    // Eight sleeps of 0.015 s make 0.12 and nine make 0.135, so at most one poll beyond the wait
    // is allowed. The 1e-9 absorbs the rounding of the sum.
    EXPECT_GE(waited, 0.12 - 1e-9);
    EXPECT_LE(waited, 0.135 + 1e-9);
}

TEST_F(PasteboardCopyTest, NoCopyLeavesTheClipboardUntouched) {
    // A copy due at 0.2 s misses even the longest wait of 0.135 s. A clipboard that cannot be
    // saved must end the attempt before the keystroke, hence 0 posts: the copy would replace
    // contents that could not be put back.
    struct {
        const char* name;
        bool keystrokeFails;
        bool unreadable;
        double landsAfter;
        int posts;
    } cases[] = {
        {"keystroke cannot be made", true, false, 0.01, 0},
        {"copy lands after the wait", false, false, 0.2, 1},
        {"the user's clipboard cannot be saved", false, true, 0.01, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes for each case, so that the log, the time and the count of posts start anew.
        FakeClock virtualTime;
        FakePasteboard clipboard;
        clipboard.contents = userContents;
        FakeCopyKeystroke late{virtualTime, clipboard};
        late.fails = c.keystrokeFails;
        clipboard.unreadable = c.unreadable;
        late.copyLandsAfter(c.landsAfter, {textItem("Quran 2:255")});
        EXPECT_EQ(copySelectionViaPasteboard(clipboard, late, virtualTime), std::nullopt);
        EXPECT_EQ(late.posts, c.posts);
        EXPECT_FALSE(wrote(clipboard));
        EXPECT_EQ(clipboard.contents, userContents);
    }
}

TEST_F(PasteboardCopyTest, LateCopyStaysOnTheClipboard) {
    keystroke.copyLandsAfter(0.2, {textItem("Quran 2:255")});
    EXPECT_EQ(copy(), std::nullopt);
    // Only now does the copy land, after the call has given up and returned; nothing is left
    // behind that would undo it.
    clock.advance(1);
    EXPECT_EQ(pasteboard.contents, std::vector{textItem("Quran 2:255")});
}

TEST_F(PasteboardCopyTest, CopyWithoutUsableTextStillRestores) {
    // White space alone, an image without text, and no items at all. Each replaces the user's
    // contents, so the restore has to depend on the clipboard having changed and not on text
    // having been found.
    const std::vector<PasteboardItem> copies[] = {
        {textItem(" \n\u2028 ")},
        {{{{"image/png", Bytes{1, 2, 3}}}}},
        {},
    };
    for (const auto& copied : copies) {
        FakeClock virtualTime;
        FakePasteboard clipboard;
        clipboard.contents = userContents;
        FakeCopyKeystroke keys{virtualTime, clipboard};
        keys.copyLandsAfter(0.03, copied);
        EXPECT_EQ(copySelectionViaPasteboard(clipboard, keys, virtualTime), std::nullopt);
        EXPECT_EQ(clipboard.contents, userContents);
    }
}

TEST_F(PasteboardCopyTest, SavesOnlyEntriesWithDataAndKeepsEmptyItems) {
    // An entry without data cannot be written back and is dropped. The second item loses its only
    // entry this way but stays as an empty item, so the number and order of items survive.
    pasteboard.contents = {
        {{{"text/html", std::nullopt}, {FakePasteboard::plainTextType, bytes("kept")}}},
        {{{"image/png", std::nullopt}}},
    };
    keystroke.copyLandsAfter(0.02, {textItem("Bukhari 1")});
    EXPECT_EQ(copy(), CleanedText{"Bukhari 1"});
    const std::vector<PasteboardItem> expected{
        {{{FakePasteboard::plainTextType, bytes("kept")}}},
        {},
    };
    EXPECT_EQ(pasteboard.contents, expected);
}

TEST_F(PasteboardCopyTest, EmptyClipboardIsClearedAndLeftEmpty) {
    pasteboard.contents.clear();
    keystroke.copyLandsAfter(0.02, {textItem("Bukhari 1")});
    EXPECT_EQ(copy(), CleanedText{"Bukhari 1"});
    EXPECT_TRUE(pasteboard.contents.empty());
    // With nothing saved there is nothing to write, so a clear is what removes the copy. It is the
    // one restore here that clears.
    EXPECT_EQ(std::ranges::count(pasteboard.log, "clear"), 1);
    EXPECT_EQ(std::ranges::count(pasteboard.log, "write"), 0);
}

TEST_F(PasteboardCopyTest, LongCopyIsCutByCharactersBeforeTrimming) {
    // Three spaces and 8000 letters are 8003 characters. The cut to 8000 comes first and leaves
    // 7997 letters behind the spaces, which trimming then removes; trimming first would have kept
    // all 8000 and cut nothing.
    keystroke.copyLandsAfter(0.02, {textItem("   " + std::string(8000, 'a'))});
    EXPECT_EQ(copy(), (CleanedText{std::string(7997, 'a'), TextEnd::cut}));
}

TEST_F(PasteboardCopyTest, WriteByAnotherApplicationAfterTheCopyIsKept) {
    keystroke.copyLandsAfter(0.02, {textItem("Muslim 8")});
    pasteboard.afterPlainTextRead = [this] {
        // The check on the contents holds the write back until the copy itself has been read.
        // Afterwards the contents differ, so the hook does not fire twice.
        if (pasteboard.contents == std::vector{textItem("Muslim 8")}) {
            pasteboard.writeTextFromOtherApplication("written meanwhile");
        }
    };
    EXPECT_EQ(copy(), CleanedText{"Muslim 8"});
    EXPECT_FALSE(wrote(pasteboard));
    EXPECT_EQ(pasteboard.contents, std::vector{textItem("written meanwhile")});
}

// Another client taking the clipboard while it is read, or right after: what is saved and
// put back is what the clipboard holds once it stands still, and the copy is still found.
TEST_F(PasteboardCopyTest, AWriteWhileTheClipboardIsSavedIsSavedInstead) {
    const std::vector<PasteboardItem> newer{textItem("written while saving")};
    const std::pair<const char*, std::vector<PasteboardItem>> writes[] = {
        {"another application's newer write", newer},
        {"a clipboard manager offering the same contents again", userContents},
    };
    for (const auto& [name, written] : writes) {
        SCOPED_TRACE(name);
        FakeClock virtualTime;
        FakePasteboard clipboard;
        clipboard.contents = userContents;
        FakeCopyKeystroke keys{virtualTime, clipboard};
        keys.copyLandsAfter(0.05, {textItem("Quran 2:255")});
        bool done = false;
        clipboard.afterItemsRead = [&, written = written] {
            // Only the first read of the items is disturbed. The exchange returns the old value of
            // the flag, so the next attempt to save finds the clipboard at rest.
            if (!std::exchange(done, true)) {
                clipboard.writeFromOtherApplication(written);
            }
        };
        EXPECT_EQ(copySelectionViaPasteboard(clipboard, keys, virtualTime),
                  CleanedText{"Quran 2:255"});
        // What goes back is the write that came during the save. Had the first read been kept, the
        // newer text of the first case would be lost.
        EXPECT_EQ(clipboard.contents, written);
    }
}

// The keystroke waits for the shortcut's keys before the save: a write in that wait is the
// user's newest clipboard, kept, and not taken for the copy.
TEST_F(PasteboardCopyTest, AWriteWhileTheKeystrokeGetsReadyIsKeptAndNotTakenForTheCopy) {
    const std::vector<PasteboardItem> newer{textItem("written while the keys went up")};
    // This write comes before the copy is due. Saving ahead of the preparation would put the older
    // contents back, and watching for changes from then on would return this text as the
    // selection.
    keystroke.whilePreparing = [&] { pasteboard.writeFromOtherApplication(newer); };
    keystroke.copyLandsAfter(0.05, {textItem("Quran 2:255")});
    EXPECT_EQ(copy(), CleanedText{"Quran 2:255"});
    EXPECT_EQ(pasteboard.contents, newer);
}

TEST_F(PasteboardCopyTest, AClipboardThatNeverHoldsStillIsLeftAlone) {
    int writes = 0;
    pasteboard.afterItemsRead = [&] {
        // The counter makes the text differ each time, so no two reads agree. The attempt has to
        // give up by itself, and before the keystroke, as there is no settled state to restore.
        pasteboard.writeTextFromOtherApplication("write " + std::to_string(++writes));
    };
    keystroke.copyLandsAfter(0.02, {textItem("Quran 2:255")});
    EXPECT_EQ(copy(), std::nullopt);
    EXPECT_EQ(keystroke.posts, 0);
    EXPECT_FALSE(wrote(pasteboard));
}

// A clipboard manager that takes the clipboard over after every write, offering the same
// data again: neither its offer of the user's contents nor its offer of the copy is a newer
// write of the user's.
TEST_F(PasteboardCopyTest, AManagersOfferOfTheSameDataIsNoNewWrite) {
    const std::vector<PasteboardItem> copied{textItem("Bukhari 1")};
    struct {
        const char* name;
        bool offersTheUsersContents; // after the keystroke, before the copy lands
        bool offersTheCopy;          // once the copy has landed
    } cases[] = {
        {"the user's contents again", true, false},
        {"the copy again", false, true},
        {"both", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock virtualTime;
        FakePasteboard clipboard;
        clipboard.contents = userContents;
        FakeCopyKeystroke keys{virtualTime, clipboard};
        keys.copyLandsAfter(0.07, copied);
        if (c.offersTheUsersContents) {
            // The manager's offer comes at 0.02 s and the copy at 0.07 s, both within the wait.
            // Taking the first change for the copy would return the user's own text.
            virtualTime.at(virtualTime.now() + 0.02,
                           [&] { clipboard.writeFromOtherApplication(userContents); });
        }
        bool offered = false;
        clipboard.afterPlainTextRead = [&] {
            // The offer leaves the contents equal to the copy, so without the flag it would be
            // repeated after each read of the text.
            if (c.offersTheCopy && clipboard.contents == copied && !std::exchange(offered, true)) {
                clipboard.writeFromOtherApplication(copied);
            }
        };
        EXPECT_EQ(copySelectionViaPasteboard(clipboard, keys, virtualTime),
                  CleanedText{"Bukhari 1"});
        EXPECT_EQ(clipboard.contents, userContents);
    }
}

// The user copied the citation before pressing the shortcut: the copy brings the same text.
TEST_F(PasteboardCopyTest, ASelectionThatReadsAsTheClipboardDoesIsStillRead) {
    const std::vector<PasteboardItem> copiedBefore{textItem("Quran 2:255")};
    pasteboard.contents = copiedBefore;
    // The contents are equal before and after the copy, so comparing data alone would not show
    // that it landed.
    keystroke.copyLandsAfter(0.03, copiedBefore);
    EXPECT_EQ(copy(), CleanedText{"Quran 2:255"});
    EXPECT_EQ(pasteboard.contents, copiedBefore);
}

// A manager that read the copy before the restore, and takes the clipboard over with it after.
TEST_F(PasteboardCopyTest, AManagerOfferingTheCopyJustAfterTheRestoreIsPutRightAgain) {
    const std::vector<PasteboardItem> copied{textItem("Muslim 8")};
    keystroke.copyLandsAfter(0.02, copied);
    int restores = 0;
    pasteboard.afterWrite = [&] {
        // The first restore schedules the manager's offer 0.01 s later, so the call has to go on
        // watching after it has restored. The second restore schedules nothing, which lets the
        // watching end.
        if (++restores == 1) {
            clock.at(clock.now() + 0.01, [&] { pasteboard.writeFromOtherApplication(copied); });
        }
    };
    EXPECT_EQ(copy(), CleanedText{"Muslim 8"});
    EXPECT_EQ(restores, 2);
    EXPECT_EQ(pasteboard.contents, userContents);
}

} // namespace
} // namespace veltaro
