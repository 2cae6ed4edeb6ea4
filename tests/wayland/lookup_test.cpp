// Veltaro in a Plasma Wayland session as its user meets it: the portal's global shortcut on a
// native application's selection, the typed lookup, the command bound in place of the
// shortcut, the popup at the pointer and closed when another window becomes active.
#include "support/qt_application.h"
#include "support/wayland_veltaro.h"

#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

void pressShortcut(FakeInput& input) {
    input.keys({evdev::leftAlt, evdev::leftShift, evdev::q});
}

class WaylandLookup : public testing::Test, public WaylandVeltaro {};

TEST_F(WaylandLookup, TheLaunchSaysWhichBackendServesEachInterface) {
    launch();
    const std::string text = log();
    for (const char* line :
         {"veltaro: session: Wayland", "veltaro: global shortcut: GlobalShortcuts portal",
          "veltaro: pointer and focused window: KWin scripts",
          "veltaro: clipboard and primary selection: wlr data control"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    }
}

TEST_F(WaylandLookup, TheShortcutLooksUpTheSelectionOfANativeGtkApplication) {
    launch();
    const auto entry = gtkEntry("see Quran 2:255 today");
    input.moveTo(200, 150);
    pressShortcut(input);
    EXPECT_TRUE(showsResult("Quran 2:255"));
    EXPECT_TRUE(sites.requested("/2/255"));
}

TEST_F(WaylandLookup, TheShortcutLooksUpTheSelectionOfANativeQtApplication) {
    launch();
    const auto field = qtTextField("see Muslim 5 today", 4, 12);
    input.moveTo(200, 150);
    pressShortcut(input);
    EXPECT_TRUE(showsResult("Sahih Muslim 5"));
}

TEST_F(WaylandLookup, ThePopupOpensAtThePointerAndClosesWhenAnotherWindowBecomesActive) {
    launch();
    const auto entry = gtkEntry("see Bukhari 1 today");
    input.moveTo(300, 200);
    pressShortcut(input);
    const auto title = waitForElement("Sahih al-Bukhari 1");
    ASSERT_TRUE(title);
    // The popup hangs below and to the right of the pointer.
    const auto popup = waitForElement("Copy Link", "push button");
    ASSERT_TRUE(popup);
    EXPECT_GT(popup->box.x, 300);
    EXPECT_GT(popup->box.y, 200);

    const auto other = qtTextField("another window", 0, 0);
    EXPECT_TRUE(waitForPopup(false));
}

TEST_F(WaylandLookup, ATypedReferenceShowsItsResult) {
    launch();
    // A second start opens the popup for typing.
    ASSERT_EQ(startAgain({}), 0);
    ASSERT_TRUE(waitForElement("Look up a reference"));
    input.type("Quran 2:255");
    input.keys({evdev::enter});
    EXPECT_TRUE(showsResult("Quran 2:255"));
}

// The preview's engine starts once the result page shows; its window comes into the open
// popup, and a click gives it the keyboard. Neither counts as another window becoming active.
TEST_F(WaylandLookup, ThePreviewComesIntoTheOpenPopupAndTakesTheKeyboardWithoutClosingIt) {
    launch();
    ASSERT_EQ(startAgain({}), 0);
    ASSERT_TRUE(waitForElement("Look up a reference"));
    input.type("Quran 2:255");
    input.keys({evdev::enter});
    const auto copy = waitForElement("Copy Link", "push button");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(sites.requested("/2/255"));
    // The preview fills the card above the toolbar.
    input.moveTo(copy->box.x, copy->box.y - 100);
    input.click();
    EXPECT_FALSE(waitUntil([&] { return shown().empty(); }, std::chrono::seconds(2)));
}

TEST_F(WaylandLookup, TheLookUpCommandLooksUpAsTheShortcutDoes) {
    launch();
    const auto entry = gtkEntry("see Bukhari 1 today");
    input.moveTo(200, 150);
    EXPECT_EQ(startAgain({"--look-up"}), 0);
    EXPECT_TRUE(showsResult("Sahih al-Bukhari 1"));
}

} // namespace
} // namespace veltaro::test
