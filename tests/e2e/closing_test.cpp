// The ways a user closes the popup.
#include "support/end_to_end.h"

namespace veltaro::test {
namespace {

class Closing : public EndToEnd {
  protected:
    void SetUp() override {
        setPreference("hasOpened", "true");
        launch();
    }

    // The popup as a second start opens it: the ready page, with the keyboard focus.
    void openFocused() {
        moveTo(400, 300);
        startVeltaro()->waitForExit(timeout);
        ASSERT_TRUE(waitForElement("Look up a reference"));
        ASSERT_TRUE(waitUntil([&] { return x_.activeWindow() == popupWindow(); }));
    }

    // The popup as the shortcut opens it over a selection: a result, without the focus.
    TestWindow openOverSelection() {
        auto window = gtkEntry("Quran 2:255", 0, 11);
        moveTo(window.box.centerX(), window.box.centerY());
        keys("alt+shift+q");
        EXPECT_TRUE(waitForElement("Copy Link", "push button"));
        EXPECT_TRUE(waitForPopup(true));
        return window;
    }
};

TEST_F(Closing, TheShortcutClosesThePopupThatHasTheFocus) {
    openFocused();
    keys("alt+shift+q");
    EXPECT_TRUE(waitForPopup(false));
}

TEST_F(Closing, TheShortcutClosesThePopupUnderThePointer) {
    const auto window = openOverSelection();
    const auto popup = x_.box(*popupWindow());
    ASSERT_TRUE(popup);
    moveTo(popup->centerX(), popup->y + 10);
    keys("alt+shift+q");
    EXPECT_TRUE(waitForPopup(false));
}

TEST_F(Closing, AClickInAnotherWindowClosesThePopup) {
    const auto window = openOverSelection();
    clickAt(window.box.centerX(), window.box.centerY());
    EXPECT_TRUE(waitForPopup(false));
}

TEST_F(Closing, EscapeClosesThePopup) {
    openFocused();
    keys("Escape");
    EXPECT_TRUE(waitForPopup(false));
}

} // namespace
} // namespace veltaro::test
