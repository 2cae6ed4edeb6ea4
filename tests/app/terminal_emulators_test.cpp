/*
 * Feeds isTerminalEmulator pairs of window class strings, first ones that must be recognised and
 * then ones that must not, and prints a failing pair.
 */
#include "app/terminal_emulators.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

TEST(TerminalEmulatorsTest, WellKnownEmulatorsByEitherPartOfTheirClass) {
    // Either string alone is enough, as the rows with an empty instance or an empty name show.
    const WindowClass terminals[] = {
        {"xterm", "XTerm"},
        {"uxterm", "UXTerm"},
        {"urxvt", "URxvt"},
        {"st", "St"},
        {"gnome-terminal-server", "Gnome-terminal"},
        {"konsole", "konsole"},
        {"xfce4-terminal", "Xfce4-terminal"},
        {"Alacritty", "Alacritty"},
        {"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"},
        {"foot", "foot"},
        {"org.kde.konsole", "org.kde.konsole"},
        {"", "Tilix"},
        {"cool-retro-term", ""},
    };
    for (const WindowClass& terminal : terminals) {
        EXPECT_TRUE(isTerminalEmulator(terminal)) << terminal.instance << " " << terminal.name;
    }
}

TEST(TerminalEmulatorsTest, OtherApplicationsAndNearNamesAreNot) {
    // Names that merely begin with a known one, such as stalonetray after st, must fail, so a
    // prefix or substring match would break this.
    const WindowClass others[] = {
        {"", ""},
        {"gedit", "Gedit"},
        {"Navigator", "firefox"},
        {"stalonetray", "stalonetray"},
        {"xterm-notes", "XTermNotes"},
        {"kitty-logs", ""},
        {"org.gnome.TextEditor", "org.gnome.TextEditor"},
    };
    for (const WindowClass& other : others) {
        EXPECT_FALSE(isTerminalEmulator(other)) << other.instance << " " << other.name;
    }
}

} // namespace
} // namespace veltaro
