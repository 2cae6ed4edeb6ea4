// The GlobalShortcuts portal where it asks the user before it binds a shortcut, as GNOME 48's
// does: the registration's answer comes once the user answers, and Veltaro's main thread goes
// on meanwhile. The portal here is a stand-in that answers BindShortcuts a while after it is
// asked (mutter's session gives the bus, and no KDE shortcut daemon, as on GNOME).
#include "app/shortcut.h"
#include "platform/common/qt_executor.h"
#include "platform/wayland/portal_hot_keys.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/wayland_paths.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

class AskingPortal : public testing::Test {
  protected:
    // The stand-in answers BindShortcuts after `delay` seconds, granting or refusing.
    void start(const std::string& delay, const std::string& answer) {
        test::qtApplication();
        portalProcess_ = test::startReady(
            {"/usr/bin/python3", test::waylandSourcePath("helpers/shortcuts_portal.py"), delay,
             answer});
        ASSERT_TRUE(PortalHotKeys::offered(*portal_));
        ASSERT_TRUE(hotKeys_.installHandler([](std::uint32_t) {}));
    }
    // Registers Alt+Shift+Q; `answer` holds the registration's answer once it came.
    void registerAltShiftQ() {
        hotKeys_.registerHotKey(keyCombination(Shortcut::optionShift), 1,
                                [this](std::optional<HotKeyRegistration> registration) {
                                    answer = registration;
                                });
    }

    std::optional<std::optional<HotKeyRegistration>> answer;

  private:
    std::unique_ptr<test::ChildProcess> portalProcess_;
    QtExecutor executor_;
    std::shared_ptr<DesktopPortal> portal_ = std::make_shared<DesktopPortal>();
    PortalHotKeys hotKeys_{portal_, executor_};
};

TEST_F(AskingPortal, TheMainThreadGoesOnWhileThePortalAsksTheUser) {
    start("1.5", "grant");
    registerAltShiftQ();
    EXPECT_FALSE(answer.has_value()) << "answered before the user did";
    int turns = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&turns] { ++turns; });
    ticks.start(20);
    ASSERT_TRUE(test::waitUntil([this] { return answer.has_value(); }));
    EXPECT_TRUE(answer->has_value());
    // The event loop ran all along.
    EXPECT_GT(turns, 10);
}

TEST_F(AskingPortal, AUserWhoRefusesLeavesTheCombinationUnregistered) {
    start("0.2", "refuse");
    registerAltShiftQ();
    ASSERT_TRUE(test::waitUntil([this] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
}

} // namespace
} // namespace veltaro
