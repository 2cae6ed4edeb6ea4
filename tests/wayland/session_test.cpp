// The Wayland harness itself: keys typed through KWin's fake input reach a native Wayland
// application, whose text the AT-SPI bus of the session then reads.
#include "support/accessible_tree.h"
#include "support/child_process.h"
#include "support/fake_input.h"
#include "support/paths.h"
#include "support/qt_application.h"

#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

std::string entryText(pid_t pid) {
    for (const auto& element : AccessibleTree(pid).showing()) {
        if (element.role == "text") {
            return element.text;
        }
    }
    return {};
}

TEST(WaylandSession, FakeKeysReachTheFocusedNativeWindow) {
    ChildProcess::Options native;
    native.environment = {{"GDK_BACKEND", "wayland"}};
    native.captureOutput = true;
    ChildProcess entry({"/usr/bin/python3", sourcePath("helpers/gtk_entry.py"), "select me"},
                       native);
    ASSERT_EQ(entry.readLine(std::chrono::seconds(20)), "ready");

    FakeInput input;
    input.type("Quran 2:255");
    EXPECT_TRUE(waitUntil([&] { return entryText(entry.pid()) == "Quran 2:255"; }))
        << entryText(entry.pid());
}

} // namespace
} // namespace veltaro::test
