// Veltaro in a sway session as its user meets it: the lookup command bound in sway's
// configuration, on a native GTK application's selection read through AT-SPI; the popup at
// the focused window (sway tells no pointer) and closed when another window takes the focus.
#include "support/qt_application.h"
#include "support/sway_session.h"
#include "support/wayland_veltaro.h"

#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

class SwayLookup : public testing::Test, public WaylandVeltaro {
  protected:
    void pressBoundKeys() { input.keys({evdev::leftAlt, evdev::leftShift, evdev::q}); }
    bool showsResult(const std::string& title) {
        return waitForElement("Copy Link", "push button") && waitForElement(title);
    }
};

TEST_F(SwayLookup, TheLaunchSaysWhichBackendServesEachInterface) {
    launch();
    const std::string text = log();
    for (const char* line :
         {"veltaro: pointer and focused window: sway IPC, the focused window only",
          "veltaro: closing on a click elsewhere: another window becoming active, from sway IPC",
          "veltaro: global shortcut: none offered (fallback: veltaro --look-up",
          "veltaro: clipboard and primary selection: wlr data control",
          "veltaro: copy keystroke: a virtual keyboard"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    }
}

TEST_F(SwayLookup, TheBoundKeysLookUpTheSelectionOfANativeGtkApplication) {
    launch();
    const auto entry = gtkEntry("see Quran 2:255 today");
    pressBoundKeys();
    EXPECT_TRUE(showsResult("Quran 2:255")) << log();
    EXPECT_TRUE(sites.requested("/2/255"));
}

TEST_F(SwayLookup, ThePopupOpensAtTheFocusedWindowAndClosesWhenAnotherWindowTakesTheFocus) {
    launch();
    // sway tiles the two side by side; a click on its title gives the left one the focus.
    // (The other selects nothing: a GTK entry drops its selection when another takes the
    // primary selection.)
    const auto entry = gtkEntry("see Bukhari 1 today");
    const auto other = qtTextField("another window", 0, 0);
    input.moveTo(320, 12);
    input.click();
    pressBoundKeys();
    ASSERT_TRUE(showsResult("Sahih al-Bukhari 1")) << log();
    // Next to the middle of the focused window, not where sway puts a floating window.
    const auto focused = swayWindowOf(entry->pid());
    ASSERT_TRUE(focused);
    std::optional<SwayRect> popup;
    EXPECT_TRUE(waitUntil([&] {
        popup = swayWindowOf(pid());
        return popup && popup->x == focused->x + focused->width / 2 + 16;
    })) << (popup ? popup->x : -1);

    input.moveTo(960, 12);
    input.click();
    EXPECT_TRUE(waitForPopup(false));
}

} // namespace
} // namespace veltaro::test
