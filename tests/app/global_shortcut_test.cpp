/*
 * Drives GlobalShortcut and registerAtLaunch against a fake of the desktop's hot keys, which logs
 * each call and can answer at once or later. Tests register combinations, deliver presses by
 * combination or by number, and compare the log, the current shortcut and the press count. In the
 * log, 1 is the optionShift combination and 2 the controlShift one.
 */
#include "app/global_shortcut.h"
#include "support/fake_hot_keys.h"

#include <gtest/gtest.h>

namespace veltaro::testing {
namespace {

const KeyCombination altShiftQ = keyCombination(Shortcut::optionShift);
const KeyCombination ctrlShiftQ = keyCombination(Shortcut::controlShift);

class GlobalShortcutTest : public ::testing::Test {
  public:
    FakeHotKeys hotKeys;
    int presses = 0;
    // Optional, so that a test can destroy it midway. It is declared after hotKeys and so
    // destroyed before it, which matters because its destructor still calls the fake.
    std::optional<GlobalShortcut> shortcut;

    void make() {
        shortcut.emplace(hotKeys, [this] { ++presses; });
    }
    // The answer, where it comes during the call.
    bool registerNow(Shortcut choice) {
        // The callback writes to this local variable, so the helper suits only a fake that answers
        // during the call.
        std::optional<bool> answer;
        shortcut->registerShortcut(choice, [&answer](bool ok) { answer = ok; });
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(false);
    }
};

// With the new combination secured first, a refusal leaves the old one in place and there is no
// moment without a shortcut.
TEST_F(GlobalShortcutTest, SwitchRegistersTheNewCombinationBeforeReleasingTheOld) {
    make();
    ASSERT_TRUE(registerNow(Shortcut::optionShift));
    ASSERT_TRUE(registerNow(Shortcut::controlShift));
    EXPECT_EQ(hotKeys.log, (std::vector<std::string>{"installHandler", "register 1", "register 2",
                                                     "unregister 1"}));
    EXPECT_EQ(shortcut->current(), Shortcut::controlShift);
    EXPECT_EQ(hotKeys.registered(), std::vector<KeyCombination>{ctrlShiftQ});
}

TEST_F(GlobalShortcutTest, RegisteringTheCurrentCombinationAgainDoesNothing) {
    make();
    ASSERT_TRUE(registerNow(Shortcut::optionShift));
    // Drops the entries of the first registration, so that an empty log proves the second did
    // nothing.
    hotKeys.log.clear();
    EXPECT_TRUE(registerNow(Shortcut::optionShift));
    EXPECT_TRUE(hotKeys.log.empty());
}

TEST_F(GlobalShortcutTest, ATakenCombinationKeepsTheOldOneWorking) {
    hotKeys.takenByAnotherClient = {ctrlShiftQ};
    make();
    ASSERT_TRUE(registerNow(Shortcut::optionShift));
    EXPECT_FALSE(registerNow(Shortcut::controlShift));
    EXPECT_EQ(shortcut->current(), Shortcut::optionShift);
    hotKeys.press(altShiftQ);
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutTest, WithoutAHandlerNothingIsRegistered) {
    hotKeys.handlerInstallable = false;
    make();
    EXPECT_FALSE(registerNow(Shortcut::optionShift));
    EXPECT_EQ(shortcut->current(), std::nullopt);
    // Destruction adds neither an unregister nor a removeHandler to the log, as there is nothing
    // to undo.
    shortcut.reset();
    EXPECT_EQ(hotKeys.log, std::vector<std::string>{"installHandler"});
}

TEST_F(GlobalShortcutTest, OnlyPressesOfTheCurrentCombinationAct) {
    make();
    hotKeys.deliver(1); // nothing registered yet
    ASSERT_TRUE(registerNow(Shortcut::optionShift));
    ASSERT_TRUE(registerNow(Shortcut::controlShift));
    // After the switch, number 1 no longer counts, whether it comes as a press of the old
    // combination or as a late delivery.
    hotKeys.press(altShiftQ);
    hotKeys.deliver(1); // queued before the switch
    EXPECT_EQ(presses, 0);
    hotKeys.press(ctrlShiftQ);
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutTest, DestructionReleasesTheKeyAndTheHandler) {
    make();
    ASSERT_TRUE(registerNow(Shortcut::controlShift));
    shortcut.reset();
    EXPECT_TRUE(hotKeys.registered().empty());
    EXPECT_FALSE(hotKeys.hasHandler());
    // The handler goes last, after the key is released.
    EXPECT_EQ(hotKeys.log.back(), "removeHandler");
}

TEST_F(GlobalShortcutTest, RequestsMadeWhileTheDesktopAsksWaitTheirTurn) {
    hotKeys.answersLater = true;
    make();
    std::vector<std::string> answers;
    shortcut->registerShortcut(Shortcut::optionShift,
                               [&](bool ok) { answers.push_back(ok ? "Alt" : "no Alt"); });
    shortcut->registerShortcut(Shortcut::controlShift,
                               [&](bool ok) { answers.push_back(ok ? "Ctrl" : "no Ctrl"); });
    // Only the first request has reached the desktop; the second is held until the first is
    // answered.
    EXPECT_EQ(hotKeys.log, (std::vector<std::string>{"installHandler", "register 1"}));
    EXPECT_EQ(shortcut->current(), std::nullopt);
    ASSERT_TRUE(hotKeys.answer());
    EXPECT_EQ(answers, std::vector<std::string>{"Alt"});
    EXPECT_EQ(shortcut->current(), Shortcut::optionShift);
    // The first answer sent the second request out, and this answers it. Only now is combination 1
    // released.
    ASSERT_TRUE(hotKeys.answer());
    EXPECT_EQ(answers, (std::vector<std::string>{"Alt", "Ctrl"}));
    EXPECT_EQ(hotKeys.log, (std::vector<std::string>{"installHandler", "register 1", "register 2",
                                                     "unregister 1"}));
    EXPECT_EQ(hotKeys.registered(), std::vector<KeyCombination>{ctrlShiftQ});
}

// The late success has no owner left, so the key is given back, and the caller's callback does not
// run.
TEST_F(GlobalShortcutTest, ARegistrationAnsweredAfterTheShortcutWentIsReleased) {
    hotKeys.answersLater = true;
    make();
    bool answered = false;
    shortcut->registerShortcut(Shortcut::optionShift, [&](bool) { answered = true; });
    shortcut.reset();
    ASSERT_TRUE(hotKeys.answer());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(hotKeys.registered().empty());
}

TEST(LaunchRegistrationTest, ACombinationHeldElsewhereToldLaterFallsToTheNext) {
    FakeHotKeys hotKeys;
    hotKeys.answersLater = true;
    hotKeys.takenByAnotherClient = {altShiftQ};
    GlobalShortcut shortcut(hotKeys, [] {});
    // The outer optional tells whether the callback has run, the inner one which combination was
    // had, if one was.
    std::optional<std::optional<Shortcut>> registered;
    registerAtLaunch(shortcut, std::nullopt, [&](std::optional<Shortcut> s) { registered = s; });
    // An answer may cause the next request, so this goes on until the launch reports or nothing is
    // left to answer.
    while (!registered && hotKeys.answer()) {
    }
    ASSERT_TRUE(registered.has_value());
    EXPECT_EQ(*registered, Shortcut::controlShift);
    EXPECT_EQ(shortcut.current(), Shortcut::controlShift);
}

struct LaunchCase {
    std::optional<std::string> stored;
    std::vector<KeyCombination> taken;
    std::optional<Shortcut> expected;
    std::vector<std::string> registrations;
};

// A stored name must match exactly: "ControlShift" and " controlShift" count as no choice. A valid
// one is tried first, then the full list from its start. With controlShift stored and both taken,
// the log is therefore 2, 1, 2, and the result is none.
TEST(LaunchRegistrationTest, PrefersTheStoredChoiceThenTriesEveryCombination) {
    const std::vector<LaunchCase> cases{
        {std::nullopt, {}, Shortcut::optionShift, {"register 1"}},
        {"", {}, Shortcut::optionShift, {"register 1"}},
        {"ControlShift", {}, Shortcut::optionShift, {"register 1"}},
        {" controlShift", {}, Shortcut::optionShift, {"register 1"}},
        {"controlShift", {}, Shortcut::controlShift, {"register 2"}},
        {"controlShift", {ctrlShiftQ}, Shortcut::optionShift, {"register 2", "register 1"}},
        // The preferred one is tried again in its turn among all of them.
        {"optionShift",
         {altShiftQ},
         Shortcut::controlShift,
         {"register 1", "register 1", "register 2"}},
        {"controlShift",
         {altShiftQ, ctrlShiftQ},
         std::nullopt,
         {"register 2", "register 1", "register 2"}},
    };
    for (const auto& c : cases) {
        FakeHotKeys hotKeys;
        hotKeys.takenByAnotherClient = c.taken;
        GlobalShortcut shortcut(hotKeys, [] {});
        // The constructor has already logged installHandler; clearing leaves just the
        // registrations to compare.
        hotKeys.log.clear();
        std::optional<std::optional<Shortcut>> registered;
        registerAtLaunch(shortcut, c.stored, [&](std::optional<Shortcut> s) { registered = s; });
        ASSERT_TRUE(registered.has_value());
        EXPECT_EQ(*registered, c.expected) << c.stored.value_or("none");
        EXPECT_EQ(hotKeys.log, c.registrations) << c.stored.value_or("none");
        EXPECT_EQ(shortcut.current(), c.expected);
    }
}

} // namespace
} // namespace veltaro::testing
