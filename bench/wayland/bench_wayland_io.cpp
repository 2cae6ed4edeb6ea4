// The Wayland adapters' costs in a private KWin session: the screen read through the
// Screenshot portal (the first call of a session, which starts the portal, and warm calls),
// the copy keystroke through the RemoteDesktop portal (the first, which opens the session,
// and warm ones) and the clipboard save and restore through data control; in a private sway
// session, the copy through sway's virtual keyboard. Each session is new, so every first call
// is a real one. Prints figures; asserts nothing.
//   bench_wayland_io [SESSIONS] [WARM CALLS]

#include "app/pasteboard_copy.h"
#include "platform/common/qt_preferences.h"
#include "platform/common/steady_clock.h"
#include "platform/wayland/sway_compositor.h"
#include "platform/wayland/virtual_keyboard_copy_keystroke.h"
#include "platform/wayland/wayland_copy_keystroke.h"
#include "platform/wayland/wayland_pasteboard.h"
#include "platform/wayland/wayland_screen_capture.h"
#include "support/child_process.h"
#include "support/fake_input.h"
#include "support/kwin_screenshot_grant.h"
#include "support/native_clipboard.h"
#include "support/paths.h"
#include "support/qt_application.h"
#include "support/sway_session.h"
#include "support/wayland_session.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct InlineExecutor : Executor {
    void postToMain(std::function<void()> work) override { work(); }
    void runInBackground(std::function<void()> work) override { work(); }
};

template <class Work> double millisecondsOf(Work work) {
    const auto start = Clock::now();
    if (!work()) {
        std::fputs("bench_wayland_io: a measured call failed\n", stderr);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const std::string& name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%-40s n=%-3zu median %8.1f ms   min %8.1f   max %8.1f\n", name.c_str(),
                samples.size(), samples[samples.size() / 2], samples.front(), samples.back());
}

// A native GTK entry with "Quran 2:255" selected, focused.
std::unique_ptr<test::ChildProcess> selectedEntry() {
    test::ChildProcess::Options native;
    native.environment = {{"GDK_BACKEND", "wayland"}};
    native.captureOutput = true;
    auto entry = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", test::sourcePath("helpers/gtk_entry.py"),
                                 "Quran 2:255"},
        native);
    if (entry->readLine(20s) != "ready") {
        throw std::runtime_error("the GTK entry did not start");
    }
    return entry;
}

// The user's clipboard that each copy saves and puts back: three types, 300 KB.
std::unique_ptr<test::ChildProcess> usersClipboard() {
    return test::clipboardOwner({"text/plain;charset=utf-8", "Notes: Quran 1:1", "text/html",
                                 "<p>Notes</p>", "image/png", "@bytes:300000"});
}

template <class Work> auto onBackground(Work work) {
    return [work] { return test::onBackgroundThread(work); };
}

// The copy of the entry's selection through the clipboard, first and warm, and the
// keystroke alone.
void measureCopy(const std::string& through, Pasteboard& pasteboard, CopyKeystroke& keystroke,
                 int warmCalls, std::map<std::string, std::vector<double>>& figures) {
    SteadyClock clock;
    const auto copy = onBackground([&] {
        return copySelectionViaPasteboard(pasteboard, keystroke, clock) ==
               CleanedText{"Quran 2:255"};
    });
    figures["copy through the clipboard (" + through + "), first"].push_back(millisecondsOf(copy));
    for (int i = 0; i < warmCalls; ++i) {
        figures["copy through the clipboard (" + through + "), warm"].push_back(
            millisecondsOf(copy));
    }
    for (int i = 0; i < warmCalls; ++i) {
        figures["copy keystroke alone (" + through + "), warm"].push_back(millisecondsOf(
            onBackground([&] { return keystroke.prepare() && keystroke.post(); })));
    }
}

void measureSwaySession(int warmCalls, std::map<std::string, std::vector<double>>& figures) {
    test::SwaySession session(test::SwaySession::Options{});
    QApplication& app = test::qtApplication();
    // sway's seat has a keyboard, which GTK needs to take the focus, once one exists.
    test::FakeInput keyboard;
    const auto entry = selectedEntry();
    const auto owner = usersClipboard();
    InlineExecutor executor;
    const auto sway = SwayCompositor::connect(executor);
    if (!sway) {
        throw std::runtime_error("sway's IPC does not answer");
    }
    VirtualKeyboardCopyKeystroke keystroke(*sway);
    WaylandPasteboard pasteboard(std::shared_ptr<DataControlDevice>(DataControlDevice::connect()));
    measureCopy("sway's virtual keyboard", pasteboard, keystroke, warmCalls, figures);
    app.processEvents();
    test::destroyQtApplication();
}

void measureSession(int warmCalls, std::map<std::string, std::vector<double>>& figures) {
    test::WaylandSession session;
    QApplication& app = test::qtApplication();
    const auto entry = selectedEntry();
    const auto owner = usersClipboard();

    auto shots = std::make_shared<ScreenshotPortal>(std::make_shared<DesktopPortal>());
    const DisplayID display = qtDisplayPlacements().front().displayID;
    const auto readBand = [&](const char* source) {
        WaylandScreenCapture capture(shots, qtDisplayPlacements, {});
        const auto band = onBackground([&] {
            return capture.capture(display, {250, 270, 780, 260}, 780, 260).ok();
        });
        figures[std::string("screen read, ") + source + ", first of a session"].push_back(
            millisecondsOf(band));
        for (int i = 0; i < warmCalls; ++i) {
            figures[std::string("screen read, ") + source + ", warm"].push_back(
                millisecondsOf(band));
        }
    };
    // KWin serves only a program that a desktop entry grants its screenshots.
    readBand("Screenshot portal");
    test::grantKWinScreenshots();
    readBand("KWin");

    auto device = std::shared_ptr<DataControlDevice>(DataControlDevice::connect());
    WaylandPasteboard pasteboard(device);
    QtPreferences preferences(QString::fromStdString(session.directory() + "/veltaro.conf"));
    InlineExecutor executor;
    WaylandCopyKeystroke keystroke(std::make_shared<DesktopPortal>(), preferences, executor);
    measureCopy("RemoteDesktop portal", pasteboard, keystroke, warmCalls, figures);
    for (int i = 0; i < warmCalls; ++i) {
        std::optional<std::vector<PasteboardItem>> saved;
        figures["clipboard save"].push_back(millisecondsOf(onBackground([&] {
            saved = pasteboard.items();
            return saved.has_value();
        })));
        figures["clipboard restore (clear, write)"].push_back(millisecondsOf(onBackground([&] {
            pasteboard.clearContents();
            return pasteboard.writeItems(saved.value_or(std::vector<PasteboardItem>{}));
        })));
    }
    app.processEvents();
    test::destroyQtApplication();
}

} // namespace
} // namespace veltaro

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 5;
    const int warmCalls = argc > 2 ? std::atoi(argv[2]) : 10;
    // The popup and its screens are Xwayland's, as in Veltaro.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::map<std::string, std::vector<double>> figures;
    try {
        for (int i = 0; i < sessions; ++i) {
            veltaro::measureSession(warmCalls, figures);
            veltaro::measureSwaySession(warmCalls, figures);
        }
    } catch (const std::exception& error) {
        // Caught, so that the sessions stop what they started.
        std::fprintf(stderr, "bench_wayland_io: %s\n", error.what());
        return 1;
    }
    for (const auto& [name, samples] : figures) {
        veltaro::print(name, samples);
    }
    return 0;
}
