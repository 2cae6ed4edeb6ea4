// Veltaro in a private Plasma Wayland session (KWin, Xwayland, the portals, AT-SPI): the
// time from the shortcut's key press to the popup's result on the accessibility bus, beside
// the time from the same kind of press to the portal's Activated signal for a shortcut of
// the benchmark's own; and Veltaro's memory at idle. Prints figures, asserts nothing.
#include "e2e/process_usage.h"
#include "support/qt_application.h"
#include "support/wayland_session.h"
#include "support/wayland_veltaro.h"

#include <algorithm>
#include <optional>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

using namespace veltaro;
using namespace veltaro::test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int samples = 20;
constexpr int keyW = 17;

double secondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void printSpread(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    std::printf("%-44s n=%zu median %.1f ms  min %.1f  p10 %.1f  p90 %.1f  max %.1f\n", what,
                values.size(), at(0.5), values.front(), at(0.1), at(0.9), values.back());
}

} // namespace

int main() {
    WaylandSession session;
    std::vector<double> portal;
    {
        // The portal alone: a shortcut of the benchmark's own, pressed as the user would.
        FakeInput input;
        ChildProcess::Options options;
        options.captureOutput = true;
        ChildProcess probe({"/usr/bin/python3", VELTARO_PORTAL_PROBE, "CTRL+ALT+w"}, options);
        if (probe.readLine(std::chrono::seconds(10)) != "ready") {
            std::fputs("the portal probe did not start\n", stderr);
            return 1;
        }
        for (int i = 0; i < samples; ++i) {
            const double pressed = secondsNow();
            input.keys({evdev::leftCtrl, evdev::leftAlt, keyW});
            const auto line = probe.readLine(std::chrono::seconds(5));
            if (line && line->starts_with("activated ")) {
                portal.push_back((std::stod(line->substr(10)) - pressed) * 1000);
            }
        }
    }

    WaylandVeltaro veltaro;
    veltaro.launch();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto idle = bench::processUsage(veltaro.pid());

    const auto entry = WaylandVeltaro::gtkEntry("see Quran 2:255 today");
    const auto overEntry = [&] { veltaro.input.moveTo(200, 150); };
    std::vector<double> popup;
    std::vector<double> looks;
    for (int i = 0; i < samples; ++i) {
        overEntry();
        const auto pressed = Clock::now();
        veltaro.input.keys({evdev::leftAlt, evdev::leftShift, evdev::q});
        // The popup's window shows once it holds the result; that it is the result is
        // checked after the clock stopped (a walk of every element takes tens of ms).
        const bool showed = waitUntil([&] { return AccessibleTree(veltaro.pid()).showsAWindow(); },
                                      std::chrono::seconds(10));
        const auto shownAt = Clock::now();
        const auto result = findElement(veltaro.shown(), "Quran 2:255");
        if (showed && result) {
            popup.push_back(std::chrono::duration<double, std::milli>(shownAt - pressed).count());
        }
        // What one look at the window costs, which each sample includes up to once.
        const auto looking = Clock::now();
        AccessibleTree(veltaro.pid()).showsAWindow();
        looks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - looking).count());
        // Closed as a user closes it: the shortcut again, with the pointer over the popup (a
        // press elsewhere closes it and looks up again); then the next sample starts from none.
        if (result) {
            veltaro.input.moveTo(result->box.x + result->box.width / 2.0,
                                 result->box.y + result->box.height / 2.0);
            veltaro.input.keys({evdev::leftAlt, evdev::leftShift, evdev::q});
        }
        if (!waitUntil([&] { return !AccessibleTree(veltaro.pid()).showsAWindow(); },
                       std::chrono::seconds(10))) {
            std::fputs("the popup did not close between samples\n", stderr);
            return 1;
        }
    }

    std::puts("Both series start when the key sequence begins (modifiers first, 15 ms apart).");
    printSpread("portal: press to Activated", portal);
    printSpread("veltaro: press to the result on screen", popup);
    printSpread("one look whether the popup shows", looks);
    const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
    std::printf("%-44s veltaro %.1f MiB proportional (%.1f private dirty), %.1f MiB resident "
                "in %d processes\n",
                "memory at idle", mib(idle.ownProportionalKiB), mib(idle.ownPrivateDirtyKiB),
                mib(idle.residentKiB), idle.processes);
    return 0;
}
