/*
 * Sends the copy keystroke to real Qt and GTK text fields and checks the copied text and the
 * restored clipboard. Each parameterized test starts an application with its text selected, then
 * runs copyThroughPasteboard on a background thread. That function gathers what it saw at each
 * stage in a Copied, and the test judges it afterwards. A separate test counts open descriptors
 * over repeated copies.
 */
#include "platform/x11/x11_copy_keystroke.h"
#include "platform/x11/x11_pasteboard.h"
#include "support/child_process.h"
#include "support/paths.h"
#include "support/qt_application.h"
#include "support/user_clipboard.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

struct TextApplication {
    const char* name;
    std::vector<std::string> command; // the selected text is appended
};

void PrintTo(const TextApplication& application, std::ostream* out) {
    *out << application.name;
}

std::vector<TextApplication> textApplications() {
    return {{"QtLineEdit", {test::helperPath("qt_text_field")}},
            // The system's Python: python3-gi belongs to it.
            {"GtkEntry", {"/usr/bin/python3", test::sourcePath("helpers/gtk_entry.py")}}};
}

// When prepare or post fails, the stages not reached keep these defaults, so the test sees changed
// as false and no text.
struct Copied {
    std::vector<PasteboardItem> saved;
    bool changed = false;
    std::optional<std::string> text;
    std::vector<PasteboardItem> restored;
};

// What the selection reader does, on its background thread: save, copy, read, restore.
Copied copyThroughPasteboard(Pasteboard& pasteboard, CopyKeystroke& keystroke) {
    Copied copied;
    if (!keystroke.prepare()) {
        return copied;
    }
    copied.saved = pasteboard.items().value_or(std::vector<PasteboardItem>{});
    // Taken after the save and before the keystroke, so that a later difference can be put down to
    // the copy.
    const auto before = pasteboard.changeCount();
    if (!keystroke.post()) {
        return copied;
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The application handles the keystroke in its own time, so the count is polled every 15 ms
    // for up to 5 seconds. After a timeout the steps below still run, and text may then be what
    // the clipboard held before; changed tells the two apart.
    while (!copied.changed && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(15ms);
        copied.changed = pasteboard.changeCount() != before;
    }
    copied.text = pasteboard.plainText();
    pasteboard.clearContents();
    pasteboard.writeItems(copied.saved);
    copied.restored = pasteboard.items().value_or(std::vector<PasteboardItem>{});
    return copied;
}

class CopyKeystrokeTest : public testing::TestWithParam<TextApplication> {
  protected:
    // Members are built in this order, so the QApplication exists before the pasteboard and the
    // keystroke.
    QApplication& app = test::qtApplication();
    X11Pasteboard pasteboard;
    X11CopyKeystroke keystroke;
};

TEST_P(CopyKeystrokeTest, CopiesTheSelectionAndRestoresTheUsersClipboardByteForByte) {
    test::UserClipboard user;
    auto command = GetParam().command;
    command.push_back("Quran 2:255");
    const auto application = test::startReady(command);

    const auto copied =
        test::onBackgroundThread([&] { return copyThroughPasteboard(pasteboard, keystroke); });

    EXPECT_TRUE(copied.changed);
    EXPECT_EQ(copied.text, "Quran 2:255");
    // All types of the user's clipboard are saved as entries of a single item.
    ASSERT_EQ(copied.saved.size(), 1u);
    EXPECT_EQ(test::dataOf(copied.saved, "image/png"), user.png);
    const std::string html = test::UserClipboard::html;
    EXPECT_EQ(test::dataOf(copied.saved, "text/html"), Bytes(html.begin(), html.end()));
    const std::string text = test::UserClipboard::text;
    EXPECT_EQ(test::dataOf(copied.saved, "UTF8_STRING"), Bytes(text.begin(), text.end()));
    // These targets belong to the selection protocol and carry no user data, so they must not be
    // saved as types.
    for (const char* notData : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"}) {
        EXPECT_FALSE(test::dataOf(copied.saved, notData)) << notData;
    }
    EXPECT_EQ(copied.restored, copied.saved);
}

TEST_P(CopyKeystrokeTest, ReleasesTheShortcutKeysStillHeldBeforeCopying) {
    auto command = GetParam().command;
    command.push_back("Bukhari 1");
    const auto application = test::startReady(command);
    // Leaves both keys pressed, as when a lookup starts while its shortcut is still held. The
    // application would otherwise see a different key combination from the copy.
    ASSERT_EQ(test::run({"xdotool", "keydown", "alt+shift"}), 0);

    const auto copied =
        test::onBackgroundThread([&] { return copyThroughPasteboard(pasteboard, keystroke); });

    EXPECT_EQ(copied.text, "Bukhari 1");
}

// Each copy opens its own X connection: none may stay open.
TEST(CopyKeystroke, ClosesItsConnectionAfterEveryCopy) {
    const auto openDescriptors = [] {
        // Listing the directory opens a descriptor too, but it is part of both counts and cancels
        // out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    X11CopyKeystroke keystroke;
    // One copy comes before the first count, so anything opened once and kept is already included.
    // After that, a connection left open by each copy would raise the count by 20.
    ASSERT_TRUE(keystroke.prepare() && keystroke.post());
    const auto before = openDescriptors();
    for (int copy = 0; copy < 20; ++copy) {
        ASSERT_TRUE(keystroke.prepare() && keystroke.post());
    }
    EXPECT_EQ(openDescriptors(), before);
}

INSTANTIATE_TEST_SUITE_P(TextApplications, CopyKeystrokeTest, testing::ValuesIn(textApplications()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltaro
