// Launching Veltaro: when the popup opens by itself, a second start while it runs, and the
// command lines that print and exit.
#include "support/e2e_paths.h"
#include "support/end_to_end.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace veltaro::test {
namespace {

using namespace std::chrono_literals;

// Launches nothing in its set-up, because these tests differ in what must be in place before the
// start: a preference, the pointer's position or a FIFO.
class Launch : public EndToEnd {};

constexpr auto readyHeading = "Look up a reference";

TEST_F(Launch, TheFirstOpensTheReadyPageAtThePointerAndTheNextOpensNothing) {
    // The pointer must be in place before the launch, since the popup opens where it finds it.
    moveTo(400, 300);
    launch();
    ASSERT_TRUE(waitForElement(readyHeading));
    const auto popup = popupWindow();
    ASSERT_TRUE(popup);
    EXPECT_LE(x_.box(*popup)->distanceTo(400, 300), 40);
    const auto field = findElement(shown(), "Verse or hadith reference");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->focused);
    // The first launch must store this itself: it is what keeps the second launch below from
    // opening the popup.
    EXPECT_EQ(preference("hasOpened"), "true");

    quit();
    launch();
    // It answers on the accessibility bus only after it has finished launching.
    EXPECT_TRUE(shortcutHeld("optionShift"));
    EXPECT_FALSE(findElement(shown(), readyHeading));
    EXPECT_FALSE(popupWindow());
}

TEST_F(Launch, ASecondStartWhileItRunsOpensThePopupAndExits) {
    // Without this the first start would open the popup by itself, and the second start would
    // prove nothing.
    setPreference("hasOpened", "true");
    launch();
    EXPECT_FALSE(popupWindow());

    moveTo(700, 500);
    auto second = startVeltaro();
    // The second process must end by itself with status 0, while the popup it asked for belongs to
    // the first, which is still running at the end.
    EXPECT_EQ(second->waitForExit(timeout), 0);
    ASSERT_TRUE(waitForElement(readyHeading));
    ASSERT_TRUE(waitForPopup(true));
    EXPECT_LE(x_.box(*popupWindow())->distanceTo(700, 500), 40);
    EXPECT_TRUE(veltaro_->running());
}

struct Printed {
    std::optional<int> status;
    std::string output; // standard output and standard error
};

// Runs veltaro with the arguments (and without DISPLAY when asked) to its end.
Printed runVeltaro(const std::vector<std::string>& arguments, bool withDisplay = true) {
    // The command is env, then sh, then veltaro. env reads its options before the command, so "-u
    // DISPLAY" has to come first. The shell joins standard error to standard output, with the
    // program's path as $0 and its arguments as "$@", which keeps each argument whole. exec
    // replaces the shell, so the exit status is veltaro's own.
    std::vector<std::string> argv{"env"};
    if (!withDisplay) {
        argv.insert(argv.end(), {"-u", "DISPLAY"});
    }
    argv.insert(argv.end(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", veltaroPath()});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.captureOutput = true;
    ChildProcess process(argv, options);
    Printed printed;
    // The output is read to its end before the wait, because a child that fills the pipe would
    // block and not exit.
    while (auto line = process.readLine(UserDesktop::timeout)) {
        printed.output += *line + "\n";
    }
    printed.status = process.waitForExit(UserDesktop::timeout);
    return printed;
}

TEST_F(Launch, HelpAndVersionPrintAndExitWithoutReachingTheRunningVeltaro) {
    setPreference("hasOpened", "true");
    launch();
    for (const std::string option : {"--help", "-h", "--version"}) {
        const Printed printed = runVeltaro({option});
        EXPECT_EQ(printed.status, 0) << option;
        const std::string expected = option == "--version" ? "veltaro " : "Usage: veltaro";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the expected text.
        EXPECT_EQ(printed.output.rfind(expected, 0), 0u) << printed.output;
    }
    const Printed wrong = runVeltaro({"--hlep"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("unknown option '--hlep'"), std::string::npos) << wrong.output;
    // None of them asked the running Veltaro to open its popup.
    EXPECT_FALSE(waitUntil([&] { return popupWindow().has_value(); }, 1s));
}

TEST_F(Launch, WithoutADisplayItSaysThatItNeedsAGraphicalSession) {
    const Printed printed = runVeltaro({}, false);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.output,
              "veltaro: Veltaro needs a graphical session (DISPLAY is not set). Start it from "
              "your desktop session.\n");
}

TEST_F(Launch, TheEndOfTheSessionLeavesNoLockOrSocketBehind) {
    const auto instance = std::filesystem::path(getenv("XDG_RUNTIME_DIR")) / "org.veltaro.Veltaro";
    launch();
    // Both files must exist first, or the empty directory at the end would not show that they were
    // removed.
    ASSERT_TRUE(std::filesystem::exists(instance / "instance.socket"));
    ASSERT_TRUE(std::filesystem::exists(instance / "instance.lock"));
    kill(veltaroPid(), SIGTERM);
    // Status 0 means that veltaro handled the signal and ended in order, instead of being killed
    // by it.
    EXPECT_EQ(veltaro_->waitForExit(timeout), 0);
    EXPECT_TRUE(std::filesystem::is_empty(instance));
}

TEST_F(Launch, AFifoAtThePreferencesPathStartsWithTheDefaultsAndStaysAFifo) {
    const std::filesystem::path path = preferencesPath();
    // mkfifo fails when the path already exists, so an existing file has to go first.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // start that simply opened the path would hang.
    launch();
    // The first launch of the defaults: the popup opens by itself.
    EXPECT_TRUE(waitForElement(readyHeading));
    quit();
    // Checked after quitting, so that a write on the way out is covered too: replacing the path
    // with a regular file would fail here.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

} // namespace
} // namespace veltaro::test
