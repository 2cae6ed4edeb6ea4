// Veltaro under GNOME's compositor as a GNOME 43 user meets it: no global shortcuts for
// applications, so the lookup command that the user binds in GNOME's settings; a native GTK
// application's selection read through AT-SPI; the popup in the middle of the screen, since
// mutter tells applications neither the pointer nor the focused window.
#include "support/wayland_veltaro.h"

#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

class GnomeLookup : public testing::Test, public WaylandVeltaro {};

TEST_F(GnomeLookup, TheLookUpCommandLooksUpANativeGtkSelectionWithThePopupMidScreen) {
    launch();
    for (const char* line : {"veltaro: pointer and focused window: none told",
                             "veltaro: global shortcut: none offered",
                             "veltaro: closing on a click elsewhere: none",
                             "veltaro: copy keystroke: none"}) {
        EXPECT_NE(log().find(line), std::string::npos) << line << " in:\n" << log();
    }
    const auto entry = gtkEntry("see Quran 2:255 today");
    EXPECT_EQ(startAgain({"--look-up"}), 0);
    ASSERT_TRUE(showsResult("Quran 2:255")) << log();
    // Below and right of the middle of the 1280 by 800 screen.
    const auto copy = waitForElement("Copy Link", "push button");
    ASSERT_TRUE(copy);
    EXPECT_GT(copy->box.x, 640);
    EXPECT_LT(copy->box.x, 640 + 470);
    EXPECT_GT(copy->box.y, 400);
}

} // namespace
} // namespace veltaro::test
