/*
 * Checks X11Pasteboard as writer and as reader of the clipboard, mostly from a background thread.
 * Other owners take part too: UserClipboard stands for a user's copy, and an X11Client that takes
 * the selection without answering stands for a hung program. Reads tell an empty clipboard, an
 * empty list, from one that could not be read, which gives no value.
 */
#include "platform/x11/x11_pasteboard.h"
#include "support/qt_application.h"
#include "support/user_clipboard.h"
#include "support/x11_client.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::onBackgroundThread;

class PasteboardTest : public testing::Test {
  protected:
    QApplication& app = test::qtApplication();
    X11Pasteboard pasteboard;
};

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST_F(PasteboardTest, ChangeCountMovesWithEveryWriterAndOnlyThen) {
    const auto start = pasteboard.changeCount();
    EXPECT_EQ(pasteboard.changeCount(), start);
    test::UserClipboard user;
    // Only a larger count is required, not a step of one, since the size of the step does not
    // matter to the test.
    const auto afterUser = pasteboard.changeCount();
    EXPECT_GT(afterUser, start);
    ASSERT_TRUE(onBackgroundThread([&] { return pasteboard.setPlainText("x"); }));
    EXPECT_GT(pasteboard.changeCount(), afterUser);
}

TEST_F(PasteboardTest, WritesFromABackgroundThreadAreServedToReaders) {
    // Over the incremental threshold, and not a multiple of the chunk size.
    Bytes large(3 * 1024 * 1024 + 17);
    // The i * 31 part alone repeats every 256 bytes, so swapped or lost chunks could look right.
    // The i / 251 part shifts the pattern: byte 0 is 0, but byte 256 is 1.
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    }
    // Both items carry text/html, so one copy has to give way. The type with empty data must come
    // back as present and empty, not vanish.
    const std::vector<PasteboardItem> written = {
        {{{"text/html", bytesOf("<b>b</b>")}, {"application/x-empty", Bytes{}}}},
        {{{"image/png", large}, {"text/html", bytesOf("second item's html")}}}};

    ASSERT_TRUE(onBackgroundThread([&] { return pasteboard.writeItems(written); }));
    const auto read = onBackgroundThread([&] { return pasteboard.items(); });

    // One X11 item: every type once, the first item's data for a shared type.
    const std::vector<PasteboardItem> expected = {{{{"text/html", bytesOf("<b>b</b>")},
                                                    {"application/x-empty", Bytes{}},
                                                    {"image/png", large}}}};
    EXPECT_EQ(read, expected);
}

TEST_F(PasteboardTest, PlainTextPrefersUtf8AndConvertsLatin1) {
    struct Case {
        std::vector<PasteboardEntry> entries;
        std::optional<std::string> text;
    };
    const std::string quran = "القرآن ٢:٢٥٥";
    // The first row lists STRING before UTF8_STRING, so the preference cannot come from the order
    // of the entries. In the Latin-1 row the byte E9 becomes the two UTF-8 bytes C3 A9. HTML alone
    // is not turned into plain text.
    const std::vector<Case> cases = {
        {{{"STRING", Bytes{'a'}}, {"UTF8_STRING", bytesOf(quran)}}, quran},
        {{{"text/plain;charset=utf-8", bytesOf(quran)}}, quran},
        {{{"STRING", Bytes{'c', 0xE9}}}, "c\xC3\xA9"},
        {{{"text/html", bytesOf("<p>only html</p>")}}, std::nullopt},
    };
    for (const auto& [entries, text] : cases) {
        SCOPED_TRACE(entries.front().type);
        ASSERT_TRUE(pasteboard.writeItems({PasteboardItem{entries}}));
        EXPECT_EQ(onBackgroundThread([&] { return pasteboard.plainText(); }), text);
        // On the main thread, which serves the data itself.
        EXPECT_EQ(pasteboard.plainText(), text);
    }
}

TEST_F(PasteboardTest, ClearingLeavesNoItemsWhoeverOwnedTheClipboard) {
    test::UserClipboard user;
    // clearContents has no result to hand back, so the lambda returns a dummy value.
    onBackgroundThread([&] {
        pasteboard.clearContents();
        return 0;
    });
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.items(); }),
              std::vector<PasteboardItem>{});
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.plainText(); }), std::nullopt);
}

TEST_F(PasteboardTest, AnOwnerThatNeverAnswersCostsABoundedWait) {
    test::X11Client hung;
    // Owns the selection but leaves requests unanswered, so each read below ends only when the
    // pasteboard gives up waiting.
    ASSERT_TRUE(hung.takeSelectionSilently("CLIPBOARD"));
    // Nothing of the hung owner's can be saved, so the clipboard must not be touched.
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.items(); }), std::nullopt);
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.plainText(); }), std::nullopt);
    // Taking the clipboard over still works.
    EXPECT_TRUE(onBackgroundThread([&] { return pasteboard.setPlainText("after"); }));
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.plainText(); }), "after");
}

} // namespace
} // namespace veltaro
