/*
 * Drives a live X display with xdotool and an xterm and checks what X11PrimarySelection reports:
 * the selected text, the process that owns it and whether a selection may still be growing. The
 * fixture gives each test a reader of its own, but pressed buttons and keys belong to the display,
 * so a press has to be paired with its release.
 */
#include "platform/x11/x11_primary_selection.h"
#include "support/child_process.h"
#include "support/qt_application.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::run;

class PrimarySelectionTest : public testing::Test {
  protected:
    X11PrimarySelection primary;
};

TEST_F(PrimarySelectionTest, ReadsATerminalsSelectionAndItsProcess) {
    // The shell prints the citation on the first line of a terminal at the screen's corner.
    test::ChildProcess xterm({"xterm", "-geometry", "60x4+0+0", "-e", "sh", "-c",
                              "printf 'Quran 2:255'; exec sleep 600"});
    // With --sync xdotool returns once a visible window of this process exists, so the clicks
    // below have a window to land in.
    ASSERT_EQ(
        run({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(xterm.pid())}),
        0);
    // A triple click selects the line; xterm takes PRIMARY on the release.
    EXPECT_TRUE(test::waitUntil([&] {
        // The click is repeated on each poll because the window can be visible before the shell
        // has printed its line. The terminal starts at 0,0, so 20,8 falls in its first row.
        run({"xdotool", "mousemove", "20", "8", "click", "--repeat", "3", "--delay", "40", "1"});
        // A line selection ends with the line feed.
        return primary.text() == "Quran 2:255\n";
    }));
    EXPECT_EQ(primary.ownerProcessID(), xterm.pid());
    EXPECT_FALSE(primary.selectionInProgress());
}

TEST_F(PrimarySelectionTest, AHeldButtonMeansTheSelectionMayStillGrowButTheShortcutsShiftDoesNot) {
    struct Case {
        std::vector<std::string> down, up;
        bool growing;
    };
    const std::vector<Case> cases = {{{"mousedown", "1"}, {"mouseup", "1"}, true},
                                     {{"mousedown", "3"}, {"mouseup", "3"}, true},
                                     {{"keydown", "alt+shift"}, {"keyup", "shift+alt"}, false}};
    for (const auto& [down, up, growing] : cases) {
        SCOPED_TRACE(down.front() + " " + down.back());
        auto command = std::vector<std::string>{"xdotool"};
        command.insert(command.end(), down.begin(), down.end());
        ASSERT_EQ(run(command), 0);
        EXPECT_EQ(primary.selectionInProgress(), growing);
        // Keeps "xdotool" and drops the press: {"xdotool", "mousedown", "1"} shrinks to one
        // element and then becomes {"xdotool", "mouseup", "1"}.
        command.resize(1);
        command.insert(command.end(), up.begin(), up.end());
        ASSERT_EQ(run(command), 0);
        EXPECT_FALSE(primary.selectionInProgress());
    }
}

TEST_F(PrimarySelectionTest, NoOwnerGivesNothing) {
    // No owner is reported as nullopt, distinct from process 0 or an empty text.
    EXPECT_EQ(primary.ownerProcessID(), std::nullopt);
    EXPECT_EQ(primary.text(), std::nullopt);
}

} // namespace
} // namespace veltaro
