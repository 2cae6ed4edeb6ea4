/*
 * Starts one clipboard manager and holds the constructor until there is evidence that it works.
 * The Xfce programs are judged by the selection they own. The others get a fresh probe text per
 * attempt, which must then turn up in CopyQ's history or come back after the clipboard is emptied.
 * A throw from the constructor destroys the processes already started, which stops them.
 */
#include "support/clipboard_manager.h"

#include "support/qt_application.h"
#include "support/x11_client.h"

#include <X11/Xlib.h>
#include <chrono>
#include <stdexcept>
#include <string>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> command(ClipboardManager::Kind kind) {
    switch (kind) {
    case ClipboardManager::Kind::copyq:
        return {"copyq"};
    case ClipboardManager::Kind::parcellite:
        return {"parcellite", "--no-icon"};
    case ClipboardManager::Kind::klipper:
        return {"klipper"};
    case ClipboardManager::Kind::clipman:
        return {"xfce4-clipman"};
    case ClipboardManager::Kind::xfsettingsd:
        return {"xfsettingsd", "--disable-wm-check"};
    }
    return {};
}

// CopyQ answers for its history on its command line.
bool copyqHolds(const std::string& text) {
    ChildProcess::Options options;
    options.captureOutput = true;
    // The script prints a line feed itself because readLine() returns only complete lines.
    ChildProcess client({"copyq", "eval", "--", "print(str(read(0)) + '\\n')"}, options);
    return client.readLine(5s) == text;
}

// Parcellite and Klipper give an emptied clipboard its last contents back.
bool refills(Pasteboard& probe, const std::string& text) {
    probe.clearContents();
    return waitUntil([&] { return probe.plainText() == text; }, 1s);
}

bool owned(const char* selection) {
    X11Client client;
    Display* display = client.display();
    // Passing False creates a missing atom, so the query is valid even before the program has
    // named the selection.
    return XGetSelectionOwner(display, XInternAtom(display, selection, False)) != 0;
}

} // namespace

ClipboardManager::ClipboardManager(Kind kind, Pasteboard& probe) {
    // The tray must be there before clipman looks for it. Being declared first, tray_ is also
    // destroyed last, after the manager has stopped.
    if (kind == Kind::clipman) {
        tray_ = std::make_unique<ChildProcess>(std::vector<std::string>{"trayer"});
        if (!waitUntil([] { return owned("_NET_SYSTEM_TRAY_S0"); }, 15s)) {
            throw std::runtime_error("ClipboardManager: the tray did not start");
        }
    }
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "xcb"}};
    process_ = std::make_unique<ChildProcess>(command(kind), options);
    // Both Xfce programs own CLIPBOARD_MANAGER once they follow the clipboard.
    if (kind == Kind::xfsettingsd || kind == Kind::clipman) {
        if (!waitUntil([] { return owned("CLIPBOARD_MANAGER"); }, 15s)) {
            throw std::runtime_error("ClipboardManager: the manager did not start");
        }
        return;
    }
    // The number keeps a late answer to an earlier probe from passing for this one. With refills()
    // a failed attempt takes about 300 ms + 1 s, so 30 of them give up after some 39 seconds.
    for (int attempt = 0; attempt < 30; ++attempt) {
        const std::string text = "probe " + std::to_string(attempt);
        probe.setPlainText(text);
        // Give it a moment to take the change in.
        waitUntil([] { return false; }, 300ms);
        if (kind == Kind::copyq ? copyqHolds(text) : refills(probe, text)) {
            return;
        }
        if (!process_->running()) {
            break;
        }
    }
    throw std::runtime_error("ClipboardManager: the manager does not follow the clipboard");
}

// Each kind has a non-empty command, so front() is valid and gives the program's name.
std::ostream& operator<<(std::ostream& out, ClipboardManager::Kind kind) {
    return out << command(kind).front();
}

} // namespace veltaro::test
