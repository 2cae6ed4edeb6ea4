// Veltaro as a user meets it, measured on a private desktop (Xvfb, openbox, picom, trayer,
// D-Bus and AT-SPI, loopback sites). Prints figures; asserts nothing.
//   bench_e2e latency [PRESSES]     shortcut press to popup mapped: the selection of a GTK
//                                   entry, a Qt field and xterm, and the screen; beside it
//                                   the target's own answer, the selection read as Veltaro
//                                   reads it but from outside
//   bench_e2e memory [result-first] memory idle, popup shown, first result page; first presses
//   bench_e2e endurance [LOOKUPS]   selection, screen and typed lookups in turn
#include "app/desktop_text_capture.h"
#include "platform/common/atspi_accessibility.h"
#include "platform/common/steady_clock.h"
#include "platform/x11/x11_copy_keystroke.h"
#include "platform/x11/x11_pasteboard.h"
#include "platform/x11/x11_primary_selection.h"
#include "platform/x11/x11_workspace.h"
#include "process_usage.h"
#include "support/end_to_end.h"
#include "support/test_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace veltaro::bench {

namespace {

using test::ScreenBox;
using test::ScreenPoint;
using test::TestWindow;
using test::UserDesktop;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Where a click closes the popup: the bare desktop, away from the test windows and the tray.
constexpr ScreenPoint desktopSpot{1200, 960};
// The screen lookups' window, below the GTK entry's.
constexpr ScreenPoint citationSpot{60, 420};

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void printSpread(const std::string& what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-48s no samples\n", what.c_str());
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    std::printf("%-48s n=%zu median %.1f ms  min %.1f  p10 %.1f  p90 %.1f  max %.1f\n",
                what.c_str(), values.size(), at(0.5), values.front(), at(0.1), at(0.9),
                values.back());
}

void printUsage(const std::string& what, const ProcessUsage& usage) {
    const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
    std::printf("%-48s %.1f MiB resident in %d processes, %d descriptors\n", what.c_str(),
                mib(usage.residentKiB), usage.processes, usage.descriptors);
    std::printf("%-48s veltaro %.1f MiB proportional (%.1f private dirty), web engine "
                "processes %.1f MiB proportional\n",
                "", mib(usage.ownProportionalKiB), mib(usage.ownPrivateDirtyKiB),
                mib(usage.childrenProportionalKiB));
}

// Selection::read as Veltaro calls it, from this process: how long the application in front
// takes to answer.
class SelectionAnswer {
  public:
    std::optional<double> time(Point at) {
        const auto start = Clock::now();
        const Selection selection =
            Selection::read(at, workspace_.frontmostProcessID(),
                            SelectionServices{accessibility_, pasteboard_, primary_, keystroke_,
                                              workspace_, clock_});
        const auto end = Clock::now();
        if (!std::holds_alternative<Selection::Text>(selection.value())) {
            return std::nullopt;
        }
        return milliseconds(end - start);
    }

  private:
    AtspiAccessibility accessibility_;
    X11Pasteboard pasteboard_;
    X11PrimarySelection primary_;
    X11CopyKeystroke keystroke_;
    X11Workspace workspace_;
    SteadyClock clock_;
};

class Run {
  public:
    Run() {
        desktop_.setPreference("hasOpened", "true");
        desktop_.launch();
    }

    UserDesktop& desktop() { return desktop_; }

    void closePopup() {
        desktop_.clickAt(desktopSpot.x, desktopSpot.y);
        desktop_.waitForPopup(false);
    }

    // The window in front, the pointer on its middle (or the given point).
    void pointAt(const TestWindow& window) {
        desktop_.activate(window);
        desktop_.moveTo(window.box.centerX(), window.box.centerY());
    }

    // Presses Alt+Shift+Q; the time until the popup's window is mapped, or none.
    std::optional<Clock::duration> pressUntilMapped() {
        const auto start = Clock::now();
        desktop_.x_.pressKeys({"Alt_L", "Shift_L", "q"});
        if (!popup_) {
            if (!desktop_.waitForPopup(true)) {
                return std::nullopt;
            }
            popup_ = desktop_.popupWindow();
        }
        const auto deadline = start + UserDesktop::timeout;
        while (!popup_ || !desktop_.x_.viewable(*popup_)) {
            // A popup window made anew (Qt does so to change how a window draws) is found again.
            if (!popup_ || !desktop_.x_.box(*popup_)) {
                popup_ = desktop_.popupWindow();
            }
            if (Clock::now() > deadline) {
                return std::nullopt;
            }
        }
        return Clock::now() - start;
    }

    bool resultShown() { return desktop_.waitForElement("Copy Link", "push button").has_value(); }

    struct PageTimes {
        std::optional<Clock::duration> requested;
        std::optional<Clock::duration> painted;
    };

    // The times until the preview's engine asks the loopback site for the page, and until
    // the page shows: its title in black at the top left of the preview (below the popup's
    // header and search bar), where the card has nothing. None within 10 s.
    PageTimes untilPageShown(const std::string& path, Clock::time_point start) {
        PageTimes times;
        const auto box = popup_ ? desktop_.x_.box(*popup_) : std::nullopt;
        if (!box) {
            return times;
        }
        const ScreenBox title{box->x + 8, box->y + 95, 200, 60};
        const auto dark = [](std::uint32_t colour) {
            return ((colour >> 16) & 0xFF) < 0x60 && ((colour >> 8) & 0xFF) < 0x60 &&
                   (colour & 0xFF) < 0x60;
        };
        while ((!times.requested || !times.painted) && Clock::now() - start < 10s) {
            if (!times.requested && desktop_.sites_.requested(path, 5ms)) {
                times.requested = Clock::now() - start;
            }
            const auto colours = desktop_.x_.pixels(title);
            if (!times.painted && std::any_of(colours.begin(), colours.end(), dark)) {
                times.painted = Clock::now() - start;
            }
        }
        return times;
    }

    ProcessUsage usage() { return processUsage(desktop_.veltaroPid()); }

  private:
    test::TestSession session_;
    UserDesktop desktop_;
    std::optional<unsigned long> popup_;
};

void latency(int presses) {
    Run run;
    auto& desktop = run.desktop();
    SelectionAnswer answer;
    const auto measure = [&](const TestWindow& window, const std::string& what, bool selected) {
        std::vector<double> mapped;
        std::vector<double> shown;
        std::vector<double> answered;
        int failed = 0;
        // One press first, not counted: the popup and its page are made on first use.
        for (int i = -1; i < presses; ++i) {
            run.pointAt(window);
            if (selected && i >= 0) {
                const auto pointer = desktop.x_.pointer();
                if (const auto time = answer.time(Point{double(pointer.x), double(pointer.y)})) {
                    answered.push_back(*time);
                }
            }
            const auto start = Clock::now();
            const auto time = run.pressUntilMapped();
            const bool result = time && run.resultShown();
            const auto end = Clock::now();
            if (i >= 0) {
                if (time && result) {
                    mapped.push_back(milliseconds(*time));
                    shown.push_back(milliseconds(end - start));
                } else {
                    ++failed;
                }
            }
            run.closePopup();
        }
        if (selected) {
            printSpread(what + ": the application's answer", answered);
        }
        printSpread(what + ": press to popup mapped", mapped);
        printSpread(what + ": press to result on AT-SPI", shown);
        std::printf("%-48s %d\n", (what + ": presses without a result").c_str(), failed);
    };
    {
        const auto entry = desktop.gtkEntry("Quran 2:255", 0, 11);
        measure(entry, "GTK entry selection", true);
    }
    {
        const auto field = desktop.qtTextField("Quran 2:255", 0, 11);
        measure(field, "Qt field selection", true);
    }
    {
        const auto terminal = desktop.xtermSelection("Quran 2:255");
        measure(terminal, "xterm selection", true);
    }
    const auto citation = desktop.citationWindow("Quran 2:255", citationSpot);
    measure(citation, "screen under the pointer", false);
}

// Idle; the popup's first appearance (a message, no preview); the first result page with its
// preview; closed again. The presses' times to the popup mapped are the first ones of the
// run: the popup and then the preview with the web engine and OpenGL are made in them. For
// the first preview also the times until the engine asks for the page and until the page
// shows on the screen (-1: not within 10 s). resultFirst: the message is left out, so that
// the first press is the first result page.
void memory(bool resultFirst) {
    Run run;
    auto& desktop = run.desktop();
    const auto time = [](const std::optional<Clock::duration>& d) {
        return d ? milliseconds(*d) : -1.0;
    };
    printUsage("idle after launch", run.usage());
    if (!resultFirst) {
        const auto words = desktop.gtkEntry("no citation here", 0, 16);
        run.pointAt(words);
        const auto first = run.pressUntilMapped();
        const bool shown = desktop.waitForElement("Look Up", "push button").has_value();
        std::printf("%-48s %.1f ms\n", "first press to popup mapped (a message)", time(first));
        printUsage(shown ? "popup shown, no preview" : "popup shown (NO message)", run.usage());
        run.closePopup();
    }
    const auto entry = desktop.gtkEntry("Quran 2:255", 0, 11);
    run.pointAt(entry);
    const auto start = Clock::now();
    const auto preview = run.pressUntilMapped();
    const auto page = run.untilPageShown("/2/255", start);
    const bool loaded = run.resultShown() && page.requested;
    std::printf("%-48s %.1f ms\n", "first result page: press to popup mapped", time(preview));
    std::printf("%-48s %.1f ms\n", "first result page: press to page requested",
                time(page.requested));
    std::printf("%-48s %.1f ms\n", "first result page: press to page shown", time(page.painted));
    printUsage(loaded ? "first result page, preview loaded" : "first result page (NOT loaded)",
               run.usage());
    run.closePopup();
    printUsage("popup closed again", run.usage());
}

void endurance(int lookups) {
    Run run;
    auto& desktop = run.desktop();
    const auto clipboard = desktop.holdClipboard("the user's own text");
    const std::string saved = desktop.clipboardContents();
    const auto entry = desktop.gtkEntry("Quran 2:255", 0, 11);
    const auto citation = desktop.citationWindow("Quran 2:255", citationSpot);

    // One lookup through the selection, the screen or the typed query; whether it showed
    // the result page.
    const auto lookUp = [&](int path) {
        switch (path % 3) {
        case 0:
            run.pointAt(entry);
            return run.pressUntilMapped() && run.resultShown();
        case 1:
            run.pointAt(citation);
            return run.pressUntilMapped() && run.resultShown();
        default:
            desktop.moveTo(400, 300);
            desktop.startVeltaro()->waitForExit(UserDesktop::timeout);
            if (!desktop.waitForElement("Look up a reference")) {
                return false;
            }
            desktop.xdotool({"type", "--delay", "2", "Bukhari 1"});
            desktop.keys("Return");
            return run.resultShown();
        }
    };

    // Warm every path once: the popup, the page preview and the recognizer with its
    // language models are made on first use and stay.
    for (int path = 0; path < 3; ++path) {
        lookUp(path);
        run.closePopup();
    }
    const ProcessUsage before = run.usage();

    int failed = 0;
    int clipboardLost = 0;
    const auto start = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        const bool shown = lookUp(i);
        failed += shown ? 0 : 1;
        run.closePopup();
        clipboardLost += desktop.clipboardContents() == saved ? 0 : 1;
    }
    const auto elapsed = Clock::now() - start;
    const ProcessUsage after = run.usage();

    std::printf("%-48s %d in %.1f s (%.0f ms each)\n", "lookups (selection, screen, typed)",
                lookups, milliseconds(elapsed) / 1000.0, milliseconds(elapsed) / lookups);
    std::printf("%-48s %d\n", "lookups without a result", failed);
    std::printf("%-48s %d\n", "clipboard lost or changed after a lookup", clipboardLost);
    printUsage("before", before);
    printUsage("after", after);
}

int count(int argc, char** argv, int fallback) {
    return argc > 2 ? std::max(1, std::atoi(argv[2])) : fallback;
}

} // namespace

} // namespace veltaro::bench

int main(int argc, char** argv) {
    using namespace veltaro::bench;
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "latency") {
            latency(count(argc, argv, 50));
        } else if (mode == "memory") {
            memory(argc > 2 && std::string(argv[2]) == "result-first");
        } else if (mode == "endurance") {
            endurance(count(argc, argv, 1000));
        } else {
            std::cerr << "usage: bench_e2e latency [PRESSES] | memory [result-first] | endurance "
                         "[LOOKUPS]\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "bench_e2e: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
