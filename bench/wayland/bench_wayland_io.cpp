// The Wayland adapters' costs in a private KWin session: the screen read through the
// Screenshot portal (the first call of a session, which starts the portal, and warm calls),
// the copy keystroke through the RemoteDesktop portal (the first, which opens the session,
// and warm ones) and the clipboard save and restore through data control. Each session is
// new, so every first call is a real one. Prints figures; asserts nothing.
//   bench_wayland_io [SESSIONS] [WARM CALLS]

#include "app/pasteboard_copy.h"
#include "platform/common/qt_preferences.h"
#include "platform/common/steady_clock.h"
#include "platform/wayland/wayland_copy_keystroke.h"
#include "platform/wayland/wayland_pasteboard.h"
#include "platform/wayland/wayland_screen_capture.h"
#include "support/child_process.h"
#include "support/kwin_screenshot_grant.h"
#include "support/native_clipboard.h"
#include "support/paths.h"
#include "support/qt_application.h"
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

void measureSession(int warmCalls, std::map<std::string, std::vector<double>>& figures) {
    test::WaylandSession session;
    QApplication& app = test::qtApplication();
    test::ChildProcess::Options native;
    native.environment = {{"GDK_BACKEND", "wayland"}};
    native.captureOutput = true;
    test::ChildProcess entry(
        {"/usr/bin/python3", test::sourcePath("helpers/gtk_entry.py"), "Quran 2:255"}, native);
    if (entry.readLine(20s) != "ready") {
        throw std::runtime_error("the GTK entry did not start");
    }
    const auto owner =
        test::clipboardOwner({"text/plain;charset=utf-8", "Notes: Quran 1:1", "text/html",
                              "<p>Notes</p>", "image/png", "@bytes:300000"});
    const auto onBackground = [](auto work) {
        return [work] { return test::onBackgroundThread(work); };
    };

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
    SteadyClock clock;
    const auto copy = onBackground([&] {
        return copySelectionViaPasteboard(pasteboard, keystroke, clock) ==
               CleanedText{"Quran 2:255"};
    });
    figures["copy through the clipboard, first"].push_back(millisecondsOf(copy));
    for (int i = 0; i < warmCalls; ++i) {
        figures["copy through the clipboard, warm"].push_back(millisecondsOf(copy));
        // The user's clipboard, put back by the copy: three types, 300 KB.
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
    for (int i = 0; i < warmCalls; ++i) {
        figures["copy keystroke alone, warm"].push_back(
            millisecondsOf(onBackground([&] { return keystroke.post(); })));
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
    for (int i = 0; i < sessions; ++i) {
        veltaro::measureSession(warmCalls, figures);
    }
    for (const auto& [name, samples] : figures) {
        veltaro::print(name, samples);
    }
    return 0;
}
