/*
 * Checks the two shortcuts' raw values, registration data and display forms, then sweeps the
 * wordings by casting consecutive integers to Text, so that the desktop wording is held free of
 * macOS names.
 */
#include "app/shortcut.h"
#include "app/wording.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

TEST(ShortcutTest, RawValuesRoundTripAndNothingElseParses) {
    for (Shortcut shortcut : allShortcuts) {
        EXPECT_EQ(shortcutFromRawValue(rawValue(shortcut)), shortcut);
    }
    // Near misses in case, surrounding spaces, emptiness and a partial name: parsing is an exact
    // match with no trimming.
    for (std::string_view raw : {"ControlShift", " controlShift", "controlShift ", "", "option"}) {
        EXPECT_EQ(shortcutFromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(ShortcutTest, RegistrationDataSharesTheKeyAndDiffersInModifiersAndID) {
    // 0x0A00 is 0x0800 plus 0x0200 and 0x1200 is 0x1000 plus 0x0200, so the two share one modifier
    // bit and differ in the other.
    EXPECT_EQ(keyCombination(Shortcut::optionShift), (KeyCombination{12, 0x0A00}));
    EXPECT_EQ(keyCombination(Shortcut::controlShift), (KeyCombination{12, 0x1200}));
    EXPECT_EQ(hotKeyID(Shortcut::optionShift), 1u);
    EXPECT_EQ(hotKeyID(Shortcut::controlShift), 2u);
}

TEST(ShortcutTest, DisplayFormsNameTheLinuxKeys) {
    EXPECT_EQ(glyphs(Shortcut::optionShift), "Alt+Shift+Q");
    EXPECT_EQ(glyphs(Shortcut::controlShift), "Ctrl+Shift+Q");
    EXPECT_EQ(title(Shortcut::optionShift), "Alt + Shift + Q");
    EXPECT_EQ(title(Shortcut::controlShift), "Ctrl + Shift + Q");
    EXPECT_EQ(wording(Text::controlShiftGlyphs).macOS, "\u2303\u21e7Q");
}

TEST(WordingTest, DesktopWordingsNeverNameTheMac) {
    // The sweep ends at chooseAnotherShortcut inclusive; a Text value declared after it would
    // escape this check.
    for (int i = 0; i <= static_cast<int>(Text::chooseAnotherShortcut); ++i) {
        std::string_view desktop = wording(static_cast<Text>(i)).desktop;
        EXPECT_FALSE(desktop.empty()) << i;
        for (std::string_view word : {"Mac", "System Settings", "\u2325", "\u2303", "\u21e7", "menu bar"}) {
            EXPECT_EQ(desktop.find(word), std::string_view::npos) << desktop;
        }
    }
    EXPECT_TRUE(settingsLinks().desktop.empty());
    EXPECT_EQ(settingsLinks().macOS.size(), 2u);
}

} // namespace
} // namespace veltaro
