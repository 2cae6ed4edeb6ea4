// The synthetic copy on Wayland: Ctrl+Insert through the RemoteDesktop portal into native
// GTK and Qt applications, with the user's clipboard saved and put back through data
// control, as the selection reader does it.
#include "app/pasteboard_copy.h"
#include "platform/common/qt_preferences.h"
#include "platform/common/steady_clock.h"
#include "platform/wayland/wayland_copy_keystroke.h"
#include "platform/wayland/wayland_pasteboard.h"
#include "support/child_process.h"
#include "support/fake_input.h"
#include "support/native_clipboard.h"
#include "support/paths.h"
#include "support/qt_application.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

struct NativeApplication {
    const char* name;
    std::vector<std::string> command; // the selected text is appended
    std::pair<std::string, std::string> platform;
};

void PrintTo(const NativeApplication& application, std::ostream* out) {
    *out << application.name;
}

std::vector<NativeApplication> nativeApplications() {
    return {{"GtkEntry",
             {"/usr/bin/python3", test::sourcePath("helpers/gtk_entry.py")},
             {"GDK_BACKEND", "wayland"}},
            {"QtLineEdit", {test::helperPath("qt_text_field")}, {"QT_QPA_PLATFORM", "wayland"}}};
}

// Runs posted work at once: the test has no main loop of its own to wait for.
struct InlineExecutor : Executor {
    void postToMain(std::function<void()> work) override { work(); }
    void runInBackground(std::function<void()> work) override { work(); }
};

// The user's clipboard, in three types of different data.
const std::vector<std::pair<std::string, Bytes>>& userClipboard() {
    static const std::string text = "Notes: Quran 1:1 — ١٢٣";
    static const std::string html = "<p dir=\"rtl\">نص <b>bold</b></p>";
    static const std::vector<std::pair<std::string, Bytes>> entries = {
        {"text/plain;charset=utf-8", Bytes(text.begin(), text.end())},
        {"text/html", Bytes(html.begin(), html.end())},
        {"image/png", test::patternBytes(300000)}};
    return entries;
}

class WaylandCopyKeystrokeTest : public testing::TestWithParam<NativeApplication> {
  protected:
    void SetUp() override {
        ASSERT_NE(device, nullptr);
        test::ChildProcess::Options native;
        native.environment = {GetParam().platform};
        native.captureOutput = true;
        auto command = GetParam().command;
        command.push_back("Quran 2:255");
        application = std::make_unique<test::ChildProcess>(command, native);
        ASSERT_EQ(application->readLine(20s), "ready");
        owner = test::clipboardOwner({userClipboard()[0].first, std::string(text(0)),
                                      userClipboard()[1].first, std::string(text(1)),
                                      userClipboard()[2].first, "@bytes:300000"});
    }

    static std::string text(std::size_t entry) {
        const Bytes& data = userClipboard()[entry].second;
        return std::string(data.begin(), data.end());
    }

    // What the selection reader does on its background thread.
    std::optional<CleanedText> copyThroughPasteboard() {
        return test::onBackgroundThread(
            [&] { return copySelectionViaPasteboard(pasteboard, keystroke, clock); });
    }

    void expectUserClipboardIntact() {
        for (const auto& [type, data] : userClipboard()) {
            EXPECT_EQ(test::pasted(type), data) << type;
        }
    }

    std::shared_ptr<DataControlDevice> device = DataControlDevice::connect();
    WaylandPasteboard pasteboard{device};
    QtPreferences preferences{
        QString::fromStdString(std::string(getenv("HOME")) + "/veltaro.conf")};
    InlineExecutor executor;
    WaylandCopyKeystroke keystroke{std::make_shared<DesktopPortal>(), preferences, executor};
    SteadyClock clock;
    std::unique_ptr<test::ChildProcess> application;
    std::unique_ptr<test::ChildProcess> owner;
};

TEST_P(WaylandCopyKeystrokeTest, CopiesTheSelectionAndPutsTheUsersClipboardBack) {
    for (int lookup = 0; lookup < 3; ++lookup) {
        SCOPED_TRACE(lookup);
        EXPECT_EQ(copyThroughPasteboard(), CleanedText{"Quran 2:255"});
        expectUserClipboardIntact();
    }
}

TEST_P(WaylandCopyKeystrokeTest, TheShortcutsKeysStillHeldDoNotChangeTheCombination) {
    test::FakeInput input;
    input.key(test::evdev::leftAlt, true);
    input.key(test::evdev::leftShift, true);
    EXPECT_EQ(copyThroughPasteboard(), CleanedText{"Quran 2:255"});
    input.key(test::evdev::leftShift, false);
    input.key(test::evdev::leftAlt, false);
    expectUserClipboardIntact();
}

// Plasma's clipboard manager reads every change and re-offers its latest item when the
// clipboard empties, as it does for a moment in the restore.
TEST_P(WaylandCopyKeystrokeTest, TheUsersClipboardStaysWithPlasmasClipboardManagerRunning) {
    test::ChildProcess::Options wayland;
    wayland.environment = {{"QT_QPA_PLATFORM", "wayland"}};
    test::ChildProcess klipper({"klipper"}, wayland);
    ASSERT_TRUE(test::waitUntil([] { return test::pasted("text/html").has_value(); }));
    test::waitUntil([] { return false; }, 1s); // Klipper has read the clipboard
    for (int lookup = 0; lookup < 3; ++lookup) {
        SCOPED_TRACE(lookup);
        EXPECT_EQ(copyThroughPasteboard(), CleanedText{"Quran 2:255"});
        test::waitUntil([] { return false; }, 300ms); // whatever Klipper does about it
        expectUserClipboardIntact();
    }
}

INSTANTIATE_TEST_SUITE_P(NativeApplications, WaylandCopyKeystrokeTest,
                         testing::ValuesIn(nativeApplications()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltaro
