#include "support/clipboard_manager.h"

#include "support/qt_application.h"
#include "support/x11_client.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> command(ClipboardManager::Kind kind) {
    switch (kind) {
    case ClipboardManager::Kind::copyq:
    case ClipboardManager::Kind::copyqTakingOver:
        return {"copyq"};
    case ClipboardManager::Kind::parcellite:
        return {"parcellite", "--no-icon"};
    case ClipboardManager::Kind::clipman:
        return {"xfce4-clipman"};
    }
    return {};
}

// A script command: after every change by another application, CopyQ offers the formats it
// keeps (text and HTML) again as the clipboard's owner.
constexpr const char* takingOverCommand = R"ini([Commands]
1\Name=Take the clipboard over
1\IsScript=true
1\Command="var keep = global.onClipboardChanged;\nglobal.onClipboardChanged = function() {\n  keep();\n  var offered = [];\n  var formats = dataFormats();\n  for (var i = 0; i < formats.length; ++i)\n    if (formats[i].indexOf('application/x-copyq-') != 0)\n      offered.push(formats[i], data(formats[i]));\n  copy.apply(this, offered);\n}"
size=1
)ini";

void configureCopyq(ClipboardManager::Kind kind) {
    const auto folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "copyq";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "copyq-commands.ini")
        << (kind == ClipboardManager::Kind::copyqTakingOver ? takingOverCommand
                                                            : "[Commands]\nsize=0\n");
}

// CopyQ answers for its history on its command line.
bool copyqHolds(const std::string& text) {
    ChildProcess::Options options;
    options.captureOutput = true;
    ChildProcess client({"copyq", "eval", "--", "print(str(read(0)) + '\\n')"}, options);
    return client.readLine(5s) == text;
}

// The others give an emptied clipboard its last contents back.
bool refills(Pasteboard& probe, const std::string& text) {
    probe.clearContents();
    return waitUntil([&] { return probe.plainText() == text; }, 1s);
}

bool trayRuns() {
    X11Client client;
    Display* display = client.display();
    return XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False)) != 0;
}

} // namespace

ClipboardManager::ClipboardManager(Kind kind, Pasteboard& probe) {

    if (kind == Kind::clipman) {
        tray_ = std::make_unique<ChildProcess>(std::vector<std::string>{"trayer"});
        if (!waitUntil(trayRuns, 15s)) {
            throw std::runtime_error("ClipboardManager: the tray did not start");
        }
    }
    if (kind == Kind::copyq || kind == Kind::copyqTakingOver) {
        configureCopyq(kind);
    }
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "xcb"}};
    process_ = std::make_unique<ChildProcess>(command(kind), options);
    for (int attempt = 0; attempt < 30; ++attempt) {
        const std::string text = "probe " + std::to_string(attempt);
        probe.setPlainText(text);
        // Give it a moment to take the change in.
        waitUntil([] { return false; }, 300ms);
        const bool copyq = kind == Kind::copyq || kind == Kind::copyqTakingOver;
        if (copyq ? copyqHolds(text) : refills(probe, text)) {
            return;
        }
        if (!process_->running()) {
            break;
        }
    }
    throw std::runtime_error("ClipboardManager: the manager does not follow the clipboard");
}

std::ostream& operator<<(std::ostream& out, ClipboardManager::Kind kind) {
    return out << (kind == ClipboardManager::Kind::copyqTakingOver ? "copyq taking over"
                                                                   : command(kind).front());
}

} // namespace veltaro::test
