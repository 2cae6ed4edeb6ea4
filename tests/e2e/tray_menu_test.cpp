// Choosing the global shortcut in the tray menu.
#include "app/shortcut.h"
#include "support/end_to_end.h"
#include "support/x11_client.h"

#include <cstdlib>
#include <filesystem>

namespace veltaro::test {
namespace {

class TrayMenu : public EndToEnd {
  protected:
    void SetUp() override {
        setPreference("hasOpened", "true");
        launch();
    }

    // Qt leaves menus out of the application's accessibility tree, so the menu is driven
    // by keyboard and followed through the focus events of its items.
    void chooseShortcut(const std::string& glyphs) {
        FocusEvents focus(veltaroPid());
        ASSERT_TRUE(openMenu());
        ASSERT_TRUE(focusItem(focus, "Global Shortcut", "Down"));
        ASSERT_TRUE(focusItem(focus, glyphs, "Right") || focusItem(focus, glyphs, "Down"));
        keys("Return");
    }

    // A click on the tray icon; again if the menu did not open, as when the tray host was
    // still settling the icon in.
    bool openMenu() {
        // The icon's window and the menu's.
        const auto menuOpen = [&] { return x_.viewableWindows(veltaroPid()).size() >= 2; };
        for (int click = 0; click < 3; ++click) {
            const auto icon = trayIcon();
            if (!icon) {
                return false;
            }
            clickAt(icon->centerX(), icon->centerY());
            if (waitUntil(menuOpen, std::chrono::seconds(5))) {
                return true;
            }
        }
        return false;
    }

    // Presses the key until the item has the focus, a few times at most.
    bool focusItem(FocusEvents& focus, const std::string& item, const std::string& key) {
        for (int press = 0; press < 8; ++press) {
            const auto before = focus.focusedName();
            keys(key);
            waitUntil([&] { return focus.focusedName() != before; }, std::chrono::seconds(2));
            if (focus.focusedName() == item) {
                return true;
            }
        }
        return false;
    }

    // A lookup of a selection through the given shortcut key.
    bool shortcutLooksUp(const std::string& keysToPress) {
        const auto window = gtkEntry("Quran 2:255", 0, 11);
        moveTo(window.box.centerX(), window.box.centerY());
        keys(keysToPress);
        return waitForElement("Copy Link", "push button").has_value();
    }
};

TEST_F(TrayMenu, ChoosingCtrlShiftQMovesTheShortcutAndItSurvivesARestart) {
    chooseShortcut("Ctrl+Shift+Q");
    ASSERT_TRUE(waitUntil([] { return preference("globalShortcut") == "controlShift"; }));
    EXPECT_TRUE(shortcutHeld("controlShift"));
    EXPECT_FALSE(shortcutHeld("optionShift"));
    EXPECT_TRUE(shortcutLooksUp("ctrl+shift+q"));

    quit();
    launch();
    EXPECT_TRUE(shortcutHeld("controlShift"));
    EXPECT_TRUE(shortcutLooksUp("ctrl+shift+q"));
}

TEST_F(TrayMenu, ACombinationHeldByAnotherClientIsRefusedAndTheOldOneWorks) {
    X11Client other;
    ASSERT_TRUE(other.grabKey(keyCombination(Shortcut::controlShift)));
    chooseShortcut("Ctrl+Shift+Q");
    EXPECT_TRUE(waitForElement("Shortcut unavailable"));
    EXPECT_TRUE(findElement(shown(), "Another app may be using Ctrl+Shift+Q. Choose a different "
                                     "shortcut from the tray menu."));
    EXPECT_NE(preference("globalShortcut"), "controlShift");
    keys("Escape");
    EXPECT_TRUE(shortcutLooksUp("alt+shift+q"));
}

TEST_F(TrayMenu, AboutNamesTheSiteThatNoBrowserCouldOpen) {
    quit();
    launch(withXdgOpen("sleep 0.3\nexit 3\n")); // xdg-open with no handler
    FocusEvents focus(veltaroPid());
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(focusItem(focus, "About and Privacy\u2026", "Down"));
    keys("Return");
    const auto link = waitForElement("Quran \u00b7 Quran.com");
    ASSERT_TRUE(link);
    clickAt(link->box.x + 8, link->box.centerY()); // on the link's text, at its start
    EXPECT_TRUE(
        waitForElement("No browser could open " + sites_.base() + ". Copy the address instead."));
}

TEST_F(TrayMenu, QuitEndsVeltaroAndLeavesNoLockOrSocketBehind) {
    const auto instance = std::filesystem::path(getenv("XDG_RUNTIME_DIR")) / "org.veltaro.Veltaro";
    ASSERT_TRUE(std::filesystem::exists(instance / "instance.socket"));
    FocusEvents focus(veltaroPid());
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(focusItem(focus, "Quit Veltaro", "Up"));
    keys("Return");
    EXPECT_EQ(veltaro_->waitForExit(timeout), 0);
    EXPECT_TRUE(std::filesystem::is_empty(instance));
}

} // namespace
} // namespace veltaro::test
