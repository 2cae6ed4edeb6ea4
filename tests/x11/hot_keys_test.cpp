/*
 * Checks X11HotKeys against a live X server. The fixture's handler appends the id of every
 * delivered press to a list, the tests send keys through xdotool, and the list is compared once
 * the expected press has arrived. A separate X11Client plays another program that competes for the
 * same keys, which shows whether a grab is held or released. Releases are synchronised with Qt's
 * connection before another client tries the key.
 */
#include "platform/x11/x11_hot_keys.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/x11_client.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro {
namespace {

using test::run;
using test::waitUntil;

// The two combinations share the key and one modifier bit and differ only in the other, 0x0800
// against 0x1000, so telling them apart depends on the modifiers alone.
constexpr KeyCombination altShiftQ{12, 0x0800 | 0x0200};
constexpr KeyCombination controlShiftQ{12, 0x1000 | 0x0200};

class HotKeysTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(hotKeys.installHandler([this](std::uint32_t id) { presses.push_back(id); }));
    }

    // Presses the keys through XTest. A later press is always seen after an earlier one,
    // so waiting for the last one is waiting for all.
    static void press(const std::string& keys) { ASSERT_EQ(run({"xdotool", "key", keys}), 0); }

    // Compares the whole list, so a wrong id or an extra press that has already arrived fails as
    // well. The list must be empty before the press that is being tested.
    bool pressedOnce(std::uint32_t id) {
        return waitUntil([&] { return !presses.empty(); }) &&
               presses == std::vector<std::uint32_t>{id};
    }

    QApplication& app = test::qtApplication(); // before the adapter, which needs it
    X11HotKeys hotKeys;
    std::vector<std::uint32_t> presses;
};

TEST_F(HotKeysTest, DeliversPressesWithEveryLockState) {
    ASSERT_TRUE(hotKeys.registerHotKey(altShiftQ, 7));
    // Toggling a lock on, pressing, and toggling it off again.
    for (const std::vector<std::string>& locks :
         {std::vector<std::string>{}, {"Num_Lock"}, {"Caps_Lock"}, {"Num_Lock", "Caps_Lock"}}) {
        SCOPED_TRACE(testing::PrintToString(locks));
        presses.clear();
        // A lock key toggles, so the same presses after the check switch it off again. Otherwise
        // the state would leak into the next round.
        for (const auto& lock : locks) {
            press(lock);
        }
        press("alt+shift+q");
        EXPECT_TRUE(pressedOnce(7));
        for (const auto& lock : locks) {
            press(lock);
        }
    }
}

TEST_F(HotKeysTest, TellsTwoCombinationsApartAndIgnoresOthers) {
    ASSERT_TRUE(hotKeys.registerHotKey(altShiftQ, 1));
    ASSERT_TRUE(hotKeys.registerHotKey(controlShiftQ, 2));
    press("ctrl+shift+q");
    EXPECT_TRUE(pressedOnce(2));
    presses.clear();
    // Not registered: Alt+Q, Ctrl+Alt+Shift+Q.
    press("alt+q");
    press("ctrl+alt+shift+q");
    // This registered press comes last and acts as the marker: when it has arrived as the only
    // entry, the two before it delivered nothing.
    press("alt+shift+q");
    EXPECT_TRUE(pressedOnce(1));
}

TEST_F(HotKeysTest, CombinationHeldByAnotherClientFailsAndKeepsThePreviousGrab) {
    const auto previous = hotKeys.registerHotKey(altShiftQ, 1);
    ASSERT_TRUE(previous);
    test::X11Client other;
    ASSERT_TRUE(other.grabKey(controlShiftQ));

    // The refused registration must leave the earlier one working, which the press below confirms.
    EXPECT_FALSE(hotKeys.registerHotKey(controlShiftQ, 2));

    press("alt+shift+q");
    EXPECT_TRUE(pressedOnce(1));
}

TEST_F(HotKeysTest, FailedRegistrationReleasesTheVariantsItGrabbed) {
    test::X11Client other;
    // Only the Num Lock variant is taken, so the bare combination was grabbed first.
    ASSERT_TRUE(other.grabKey(controlShiftQ, false, true));
    EXPECT_FALSE(hotKeys.registerHotKey(controlShiftQ, 2));

    // The releases travel on Qt's connection and the next grab on another one. Without the sync
    // the grab could reach the server first and fail.
    test::syncWithQtConnection();
    // A new client asks only for variants that the first one does not hold, so a refusal can only
    // come from a grab left behind by the failed registration.
    test::X11Client third;
    EXPECT_TRUE(third.grabKey(controlShiftQ));
    EXPECT_TRUE(third.grabKey(controlShiftQ, true));
}

TEST_F(HotKeysTest, UnregisteringReleasesTheKeyForOthers) {
    const auto registration = hotKeys.registerHotKey(altShiftQ, 1);
    ASSERT_TRUE(registration);
    test::X11Client other;
    EXPECT_FALSE(other.grabKey(altShiftQ));

    hotKeys.unregisterHotKey(*registration);
    test::syncWithQtConnection();
    EXPECT_TRUE(other.grabKey(altShiftQ));
}

TEST_F(HotKeysTest, SameCombinationTwiceKeepsTheGrabUntilBothAreGone) {
    const auto first = hotKeys.registerHotKey(altShiftQ, 1);
    const auto second = hotKeys.registerHotKey(altShiftQ, 1);
    ASSERT_TRUE(first && second);
    // Both registrations rest on the same key, so dropping one must not free it while the other is
    // alive.
    hotKeys.unregisterHotKey(*first);
    test::syncWithQtConnection();
    test::X11Client other;
    EXPECT_FALSE(other.grabKey(altShiftQ));
    hotKeys.unregisterHotKey(*second);
    test::syncWithQtConnection();
    EXPECT_TRUE(other.grabKey(altShiftQ));
}

TEST_F(HotKeysTest, HoldingTheKeysGivesOnePress) {
    ASSERT_TRUE(hotKeys.registerHotKey(altShiftQ, 1));
    // Long enough for the server's auto-repeat to fire several times.
    ASSERT_EQ(run({"xdotool", "keydown", "alt+shift+q", "sleep", "1.2", "keyup", "q", "keyup",
                   "alt+shift"}),
              0);
    // A second, separate press marks the end of the hold. The expected {1, 1} is one entry for the
    // hold and one for this press; delivered repeats would add more.
    press("alt+shift+q");
    EXPECT_TRUE(waitUntil([&] { return presses.size() >= 2; }));
    EXPECT_EQ(presses, (std::vector<std::uint32_t>{1, 1}));
}

TEST_F(HotKeysTest, RejectsCombinationsWithoutAnX11Counterpart) {
    EXPECT_FALSE(hotKeys.registerHotKey({12, 0x0100}, 1)); // Command
    EXPECT_FALSE(hotKeys.registerHotKey({10, 0x0800}, 1)); // not a letter key
}

} // namespace
} // namespace veltaro
