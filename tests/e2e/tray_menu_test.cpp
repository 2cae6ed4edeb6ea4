// Choosing the global shortcut in the tray menu.
#include "app/shortcut.h"
#include "support/end_to_end.h"
#include "support/x11_client.h"

namespace veltaro::test {
namespace {

class TrayMenu : public EndToEnd {
  protected:
    void SetUp() override {
        setPreference("hasOpened", "true");
        launch();
    }

    void chooseShortcut(const std::string& glyphs) {
        const auto icon = trayIcon();
        ASSERT_TRUE(icon);
        clickAt(icon->centerX(), icon->centerY(), 1, 3);
        const auto submenu = waitForElement("Global Shortcut");
        ASSERT_TRUE(submenu);
        click(*submenu);
        const auto item = waitForElement(glyphs);
        ASSERT_TRUE(item);
        click(*item);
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
                                     "shortcut from the menu bar."));
    EXPECT_NE(preference("globalShortcut"), "controlShift");
    keys("Escape");
    EXPECT_TRUE(shortcutLooksUp("alt+shift+q"));
}

} // namespace
} // namespace veltaro::test
