// The Wayland clipboard and primary selection through data control, against native Wayland
// clients: wl-clipboard, a GTK 3 application and an owner that answers some types only.
#include "platform/wayland/wayland_pasteboard.h"
#include "platform/wayland/wayland_primary_selection.h"
#include "support/child_process.h"
#include "support/fake_input.h"
#include "support/native_clipboard.h"
#include "support/pasteboard_printers.h"
#include "support/paths.h"
#include "support/qt_application.h"

#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using test::onBackgroundThread;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// googletest builds a new fixture for each test, so each one gets its own data control connection,
// made by the member initializer before SetUp runs. The fatal assertion in SetUp keeps a test body
// from running with a null device.
class WaylandClipboardTest : public testing::Test {
  protected:
    std::shared_ptr<DataControlDevice> device = DataControlDevice::connect();
    void SetUp() override { ASSERT_NE(device, nullptr); }
};

TEST_F(WaylandClipboardTest, ChangeCountMovesWithEveryWriterAndOnlyThen) {
    WaylandPasteboard pasteboard(device);
    const auto start = pasteboard.changeCount();
    // Two reads with no writer between them must agree: asking for the count must not move it.
    EXPECT_EQ(pasteboard.changeCount(), start);
    const auto other = test::clipboardOwner({"text/plain", "another application"});
    const auto afterOther = pasteboard.changeCount();
    // Only growth is required, not a step of one, so a single writer may move the count several
    // times.
    EXPECT_GT(afterOther, start);
    ASSERT_TRUE(onBackgroundThread([&] { return pasteboard.setPlainText("x"); }));
    EXPECT_GT(pasteboard.changeCount(), afterOther);
}

TEST_F(WaylandClipboardTest, WritesFromABackgroundThreadReachNativeReaders) {
    WaylandPasteboard pasteboard(device);
    // 3145745 bytes: 48 times the usual 64 KiB of a Linux pipe, plus 17. No single write can hand
    // it over, so the writer has to go on serving while readers drain the pipe, and the last chunk
    // is an odd size.
    const Bytes large = test::patternBytes(3 * 1024 * 1024 + 17);
    // Both items carry text/html, which a Wayland selection can offer only once, and one type has
    // no bytes at all. The empty type must come back as an entry with empty data, not go missing.
    const std::vector<PasteboardItem> written = {
        {{{"text/html", bytesOf("<b>b</b>")}, {"application/x-empty", Bytes{}}}},
        {{{"image/png", large}, {"text/html", bytesOf("second item's html")}}}};
    ASSERT_TRUE(onBackgroundThread([&] { return pasteboard.writeItems(written); }));

    // One item: every type once, the first item's data for a shared type.
    const std::vector<PasteboardItem> expected = {{{{"text/html", bytesOf("<b>b</b>")},
                                                    {"application/x-empty", Bytes{}},
                                                    {"image/png", large}}}};
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.items(); }), expected);
    // The same data again, now through a reader outside the pasteboard object, so that a
    // pasteboard which merely remembered its own items would not pass.
    for (const auto& entry : expected.front().entries) {
        SCOPED_TRACE(entry.type);
        EXPECT_EQ(test::pasted(entry.type), entry.data);
    }
}

// Three rounds over four types give 12 readers, each wanting its own full copy of 2097157 bytes.
TEST_F(WaylandClipboardTest, ServesManyNativeReadersAtOnce) {
    WaylandPasteboard pasteboard(device);
    const Bytes large = test::patternBytes(2 * 1024 * 1024 + 5);
    std::vector<PasteboardEntry> entries;
    for (const char* type : {"image/png", "image/bmp", "image/tiff", "image/gif"}) {
        entries.push_back({type, large});
    }
    ASSERT_TRUE(pasteboard.writeItems({PasteboardItem{entries}}));
    std::vector<std::future<std::optional<Bytes>>> readers;
    for (int round = 0; round < 3; ++round) {
        for (const auto& entry : entries) {
            // std::launch::async gives each reader its own thread. With the default policy the
            // reads could be deferred until get() and run one after another. The type is copied
            // into the lambda, which keeps it independent of the loop variable.
            readers.push_back(
                std::async(std::launch::async, [type = entry.type] { return test::pasted(type); }));
        }
    }
    for (auto& reader : readers) {
        // get() returns an optional, and an empty one never equals the data, so a failed read
        // fails here as a short one does.
        EXPECT_EQ(reader.get(), large);
    }
}

TEST_F(WaylandClipboardTest, SavesEveryTypeOfAnotherOwnerAndNothingWhenOneGoesUnanswered) {
    WaylandPasteboard pasteboard(device);
    {
        // The helper makes its 700000 bytes with its own pattern function, and they are compared
        // with patternBytes below: the two must produce the same bytes. The expected entries stand
        // in the order in which the owner is given its types.
        const auto other = test::clipboardOwner({"text/plain", "Quran 2:255", "text/html",
                                                 "<i>Quran</i>", "image/png", "@bytes:700000"});
        const std::vector<PasteboardItem> expected = {
            {{{"text/plain", bytesOf("Quran 2:255")},
              {"text/html", bytesOf("<i>Quran</i>")},
              {"image/png", test::patternBytes(700000)}}}};
        EXPECT_EQ(onBackgroundThread([&] { return pasteboard.items(); }), expected);
    }
    // What could not be read whole could not be put back: the save fails, within its bound.
    const auto hanging = test::clipboardOwner({"text/plain", "Quran 2:255", "image/png", "@hang"});
    // nullopt means the save failed, unlike the empty vector that a cleared clipboard gives. One
    // silent type is enough: the text that could be read is not returned as a partial item.
    EXPECT_EQ(onBackgroundThread([&] { return pasteboard.items(); }), std::nullopt);
    // Reading only the text does not depend on image/png, so the same owner still yields it.
    EXPECT_EQ(pasteboard.plainText(), "Quran 2:255");
}

TEST_F(WaylandClipboardTest, AGtkClipboardIsSavedWithoutTheTypesGtkNeverWrites) {
    test::ChildProcess::Options native;
    native.environment = {{"GDK_BACKEND", "wayland"}};
    native.captureOutput = true;
    test::ChildProcess entry(
        {"/usr/bin/python3", test::sourcePath("helpers/gtk_entry.py"), "Sahih Muslim 1907a"},
        native);
    // The keystroke goes to whatever has the keyboard, so the entry must report itself ready
    // before Ctrl+C is sent.
    ASSERT_EQ(entry.readLine(20s), "ready");
    WaylandPasteboard pasteboard(device);
    // Taken before the keystroke; read afterwards, it could already include the copy and the wait
    // below would never see a change.
    const auto before = pasteboard.changeCount();
    test::FakeInput().keys({test::evdev::leftCtrl, 46}); // Ctrl+C
    ASSERT_TRUE(test::waitUntil([&] { return pasteboard.changeCount() != before; }));

    const auto saved = onBackgroundThread([&] { return pasteboard.items(); });
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1u);
    std::vector<std::string> types;
    // The loop variable hides the outer `saved`, but the range is evaluated first and still means
    // the optional. Each saved type must hold the entry's text, whatever its name.
    for (const auto& saved : saved->front().entries) {
        types.push_back(saved.type);
        EXPECT_EQ(saved.data, bytesOf("Sahih Muslim 1907a")) << saved.type;
    }
    // The list of types is left open, since it is GTK's to choose: one type has to be there and
    // two must not be.
    EXPECT_NE(std::find(types.begin(), types.end(), "text/plain;charset=utf-8"), types.end());
    EXPECT_EQ(std::find(types.begin(), types.end(), "COMPOUND_TEXT"), types.end());
    EXPECT_EQ(std::find(types.begin(), types.end(), "SAVE_TARGETS"), types.end());
}

TEST_F(WaylandClipboardTest, PlainTextComesFromTheTextTypesOfWaylandApplications) {
    WaylandPasteboard pasteboard(device);
    const std::string quran = "القرآن ٢:٢٥٥";
    // The choice among the types is X11's too (its tests); here: Wayland's own names.
    for (const char* type : {"text/plain;charset=utf-8", "text/plain"}) {
        SCOPED_TRACE(type);
        // text/html is offered first, so taking the first type that starts with "text/" would
        // return the markup and fail.
        const auto other = test::clipboardOwner({"text/html", "<p>html</p>", type, quran});
        EXPECT_EQ(onBackgroundThread([&] { return pasteboard.plainText(); }), quran);
    }
    // What Veltaro copies reaches every kind of reader.
    ASSERT_TRUE(pasteboard.setPlainText(quran));
    // One setPlainText call has to offer all three names with the same UTF-8 bytes; UTF8_STRING is
    // the name X11 applications ask for.
    for (const char* type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"}) {
        EXPECT_EQ(test::pasted(type), bytesOf(quran)) << type;
    }
}

TEST_F(WaylandClipboardTest, ClearingLeavesNoItemsWhoeverOwnedTheClipboard) {
    WaylandPasteboard pasteboard(device);
    const auto other = test::clipboardOwner({"text/plain", "another application"});
    onBackgroundThread([&] {
        pasteboard.clearContents();
        return true;
    });
    // An emptied clipboard is a successful read of no items, hence an empty vector and not
    // nullopt. For plain text, nullopt is the answer when there is none.
    EXPECT_EQ(pasteboard.items(), std::vector<PasteboardItem>{});
    EXPECT_EQ(pasteboard.plainText(), std::nullopt);
}

TEST_F(WaylandClipboardTest, ThePrimarySelectionIsReadWithTheApplicationFrontmostAtItsChange) {
    std::optional<Pid> frontmost = 4242;
    // The lambda captures `frontmost` by reference, so assigning to it later changes what the
    // selection sees the next time it asks.
    WaylandPrimarySelection primary(device, [&] { return frontmost; });
    EXPECT_FALSE(primary.selectionInProgress());
    const auto other =
        test::clipboardOwner({"--primary", "text/plain;charset=utf-8", "Sunan an-Nasa'i 3104"});
    // The change arrives as an event from the compositor, so the owner is polled for, not expected
    // at once.
    ASSERT_TRUE(test::waitUntil([&] { return primary.ownerProcessID() == 4242; }));
    EXPECT_EQ(onBackgroundThread([&] { return primary.text(); }), "Sunan an-Nasa'i 3104");
    // The clipboard is another selection: its changes name no owner of the primary one.
    frontmost = 7;
    const auto clipboard = test::clipboardOwner({"text/plain", "clipboard"});
    EXPECT_EQ(primary.ownerProcessID(), 4242);
}

// A plain TEST, because the fixture would need a working connection. The environment belongs to
// the whole process, so the old display name is put back for the tests that run after this one.
TEST(WaylandDataControl, NoDeviceWithoutACompositor) {
    // Copied into a string, since the pointer from getenv may no longer be valid after setenv
    // replaces the variable.
    const std::string display = getenv("WAYLAND_DISPLAY");
    setenv("WAYLAND_DISPLAY", "no-such-compositor", 1);
    EXPECT_EQ(DataControlDevice::connect(), nullptr);
    setenv("WAYLAND_DISPLAY", display.c_str(), 1);
}

} // namespace
} // namespace veltaro
