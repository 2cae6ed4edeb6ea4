/*
 * Gives a test a private desktop and the hands and eyes of a user on it. Construction sets the
 * environment, starts the desktop and writes preferences that point veltaro at the test's own
 * sites; launch() then starts veltaro and returns once it can be seen. Input goes through xdotool,
 * while results are read back from the accessibility tree, the X server, the clipboard helper and
 * the recording browser's log. Methods that look at veltaro need a launch() first, since they use
 * its process id. Helper windows are returned as a process with its box, and the caller keeps them
 * open.
 */
#include "support/end_to_end.h"

#include "app/shortcut.h"
#include "support/e2e_paths.h"
#include "support/paths.h"
#include "support/x11_client.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        throw std::runtime_error(std::string("UserDesktop: ") + name + " is not set");
    }
    return value;
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the contents are written out before a caller goes on.
void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << contents;
}

// A browser for the session: a script that appends each address it gets to a log, made the
// handler of web addresses for xdg-open and named in $BROWSER.
std::string installRecordingBrowser() {
    const fs::path data = environmentPath("XDG_DATA_HOME");
    const fs::path log = data / "browser.log";
    const fs::path script = data / "recording-browser";
    writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    writeFile(data / "applications" / "recording-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Recording browser\nExec=" + script.string() +
                  " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n");
    writeFile(environmentPath("XDG_CONFIG_HOME") / "mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=recording-browser.desktop\n"
              "x-scheme-handler/https=recording-browser.desktop\n"
              "text/html=recording-browser.desktop\n");
    setenv("BROWSER", script.c_str(), 1);
    return log.string();
}

// HOME inside the session too, so that nothing started here writes to the user's files;
// no desktop environment, so xdg-open takes the session's own handler.
void privateHome() {
    const fs::path home = environmentPath("XDG_RUNTIME_DIR").parent_path() / "home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DESKTOP_SESSION");
}

ChildProcess::Options capturing() {
    ChildProcess::Options options;
    options.captureOutput = true;
    return options;
}

// Expects one line from the helper: "ready 200 150 300 40" gives x 200, y 150, width 300 and
// height 40. No line, another first word or a missing number ends in the exception.
ScreenBox reportedBox(ChildProcess& process) {
    const auto line = process.readLine(15s);
    std::istringstream words(line.value_or(""));
    std::string ready;
    ScreenBox box;
    if (!(words >> ready >> box.x >> box.y >> box.width >> box.height) || ready != "ready") {
        throw std::runtime_error("UserDesktop: a test window did not start");
    }
    return box;
}

} // namespace

// The comma operator runs privateHome() before desktop_ is built, so the desktop's programs start
// after HOME has been changed. x_ must be built before desktop_, which waits through it for each
// program.
UserDesktop::UserDesktop() : desktop_((privateHome(), x_)), browserLog_(installRecordingBrowser()) {
    setPreference("quranSite", sites_.base());
    setPreference("hadithSite", sites_.base());
}

// veltaro ends first, while the desktop, the X connection and the sites it uses still exist; the
// members go after this body.
UserDesktop::~UserDesktop() {
    veltaro_.reset();
}

// Starts the process without waiting; launch() does that. The accessibility variable makes Qt
// expose its widgets without a screen reader running; otherwise the tree that the tests read could
// stay empty.
std::unique_ptr<ChildProcess> UserDesktop::startVeltaro(const Environment& environment) {
    ChildProcess::Options options;
    options.environment = environment;
    options.environment.emplace_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    if (geteuid() == 0) {
        // Chromium's sandbox refuses to run as root.
        options.environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    return std::make_unique<ChildProcess>(std::vector<std::string>{veltaroPath()}, options);
}

void UserDesktop::launch(const Environment& environment) {
    veltaro_ = startVeltaro(environment);
    AccessibleTree tree(veltaro_->pid());
    const auto launched = [&] { return trayIcon() && tree.registered(); };
    // An early exit ends the wait at once instead of using up the timeout. The second check is
    // needed because the wait also succeeds when the process has died.
    if (!waitUntil([&] { return !veltaro_->running() || launched(); }, timeout) ||
        !veltaro_->running()) {
        throw std::runtime_error("UserDesktop: veltaro did not start");
    }
}

// Until the next launch(), veltaro_ is null, and trayIcon(), popupWindow() and shown() must not be
// called.
void UserDesktop::quit() {
    veltaro_->stop();
    veltaro_.reset();
}

std::optional<ScreenBox> UserDesktop::trayIcon() {
    // Its one small window: the popup and the menu are larger.
    for (const auto window : x_.viewableWindows(veltaro_->pid())) {
        const auto box = x_.box(window);
        // A window may have no box if it closed after it was listed. The tray is 32 pixels high,
        // so 64 leaves room for an icon and shuts out larger windows.
        if (box && box->width <= 64 && box->height <= 64) {
            return box;
        }
    }
    return std::nullopt;
}

std::optional<unsigned long> UserDesktop::popupWindow() {
    const auto windows = x_.viewableWindows(veltaro_->pid(), "Veltaro");
    if (windows.empty()) {
        return std::nullopt;
    }
    return windows.front();
}

bool UserDesktop::waitForPopup(bool shown) {
    return waitUntil([&] { return popupWindow().has_value() == shown; }, timeout);
}

std::vector<AccessibleElement> UserDesktop::shown() {
    return AccessibleTree(veltaro_->pid()).showing();
}

std::optional<AccessibleElement> UserDesktop::waitForElement(const std::string& name,
                                                             const std::string& role) {
    std::optional<AccessibleElement> found;
    waitUntil(
        [&] {
            found = findElement(shown(), name, role);
            return found.has_value();
        },
        timeout);
    if (!found) {
        // What showed instead, for the failure's report.
        std::cerr << "not shown: \"" << name << "\"; shown:";
        for (const auto& element : shown()) {
            std::cerr << " [" << element.role << " \"" << element.name << "\"]";
        }
        std::cerr << '\n';
    }
    return found;
}

void UserDesktop::click(const AccessibleElement& element) {
    clickAt(element.box.centerX(), element.box.centerY());
}

void UserDesktop::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (run(argv) != 0) {
        throw std::runtime_error("UserDesktop: xdotool " + arguments.front() + " failed");
    }
}

void UserDesktop::moveTo(int x, int y) {
    // xdotool's --sync waits for a motion that never comes when the pointer is there already.
    const auto at = x_.pointer();
    if (at.x == x && at.y == y) {
        return;
    }
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void UserDesktop::clickAt(int x, int y, int repeat, int button) {
    moveTo(x, y);
    xdotool({"click", "--repeat", std::to_string(repeat), std::to_string(button)});
}

void UserDesktop::keys(const std::string& combination) {
    xdotool({"key", combination});
}

std::string UserDesktop::preferencesPath() {
    return (environmentPath("XDG_CONFIG_HOME") / "Veltaro" / "Veltaro.conf").string();
}

std::optional<std::string> UserDesktop::preference(const std::string& key) {
    std::ifstream file(preferencesPath());
    std::string line;
    while (std::getline(file, line)) {
        // The "=" keeps a key from matching a longer one that starts with it. For "hasOpened" the
        // value in "hasOpened=true" starts at 9 + 1 = 10.
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::nullopt;
}

// Rewrites the file with matching lines changed and the others kept. On a missing file the first
// call gives "[General]" and the new line; the next call adds its own key below. A new key goes to
// the end, hence into the last group.
void UserDesktop::setPreference(const std::string& key, const std::string& value) {
    std::ifstream in(preferencesPath());
    std::string contents;
    std::string line;
    bool replaced = false;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) {
            line = key + "=" + value;
            replaced = true;
        }
        contents += line + "\n";
    }
    if (contents.empty()) {
        contents = "[General]\n";
    }
    if (!replaced) {
        contents += key + "=" + value + "\n";
    }
    writeFile(preferencesPath(), contents);
}

std::vector<std::string> UserDesktop::browserRequests() const {
    std::ifstream log(browserLog_);
    std::vector<std::string> requests;
    for (std::string line; std::getline(log, line);) {
        requests.push_back(line);
    }
    return requests;
}

// The folder goes in front of PATH, so this xdg-open is found before the system's, while the rest
// of PATH still serves commands in the script, such as sleep. The test's own environment is
// unchanged: pass the result to launch().
UserDesktop::Environment UserDesktop::withXdgOpen(const std::string& script) {
    const fs::path folder = environmentPath("XDG_RUNTIME_DIR") / "xdg-open-programs";
    writeFile(folder / "xdg-open", "#!/bin/sh\n" + script);
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    return {{"PATH", folder.string() + ":" + environmentPath("PATH").string()}, {"BROWSER", ""}};
}

// On X11 the clipboard's contents are served by the program that owns it, so the caller must keep
// the returned process for as long as the text is needed.
std::unique_ptr<ChildProcess> UserDesktop::holdClipboard(const std::string& text) {
    auto owner = std::make_unique<ChildProcess>(
        std::vector<std::string>{e2eHelperPath("clipboard_tool"), "own", text}, capturing());
    if (owner->readLine(15s) != "ready") {
        throw std::runtime_error("UserDesktop: the clipboard owner did not start");
    }
    return owner;
}

std::string UserDesktop::clipboardContents() {
    ChildProcess reader({e2eHelperPath("clipboard_tool"), "show"}, capturing());
    std::string contents;
    while (auto line = reader.readLine(15s)) {
        contents += *line + "\n";
    }
    reader.waitForExit(15s);
    return contents;
}

// The selection runs from start up to, but not including, end: in "see Quran 2:255 today", 4 and
// 15 select the citation.
TestWindow UserDesktop::gtkEntry(const std::string& text, int start, int end, bool password) {
    std::vector<std::string> argv{"/usr/bin/python3", sourcePath("helpers/gtk_text_field.py"), text,
                                  std::to_string(start), std::to_string(end)};
    if (password) {
        argv.emplace_back("--password");
    }
    auto process = std::make_unique<ChildProcess>(argv, capturing());
    // Read before the return: the braces are evaluated left to right, so process has already been
    // moved from when the box is reached.
    const ScreenBox box = reportedBox(*process);
    return {std::move(process), box};
}

TestWindow UserDesktop::qtTextField(const std::string& text, int start, int end) {
    ChildProcess::Options options = capturing();
    options.environment = {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{helperPath("qt_text_field"), text, std::to_string(start),
                                 std::to_string(end)},
        options);
    if (process->readLine(15s) != "ready") {
        throw std::runtime_error("UserDesktop: the Qt text field did not start");
    }
    std::vector<unsigned long> windows;
    // This helper's line carries no box, so its window is looked up on the X server. The
    // assignment inside the condition leaves the last list for the check below.
    waitUntil([&] { return !(windows = x_.viewableWindows(process->pid())).empty(); }, timeout);
    if (windows.empty()) {
        throw std::runtime_error("UserDesktop: the Qt text field shows no window");
    }
    return {std::move(process), x_.box(windows.front()).value_or(ScreenBox{})};
}

TestWindow UserDesktop::xterm(const std::string& script,
                              const std::vector<std::string>& arguments) {
    // After "sh -c script" the first argument becomes $0 and the second $1. Texts passed this way
    // are not parsed as shell code, so "Sunan an-Nasa'i 3104" keeps its apostrophe.
    std::vector<std::string> argv{
        "xterm", "-geometry", "60x" + std::to_string(xtermRows) + "+200+200",
        "-fa",   "Monospace", "-fs",
        "14",    "-e",        "sh",
        "-c",    script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<ChildProcess>(argv);
    std::vector<unsigned long> windows;
    waitUntil([&] { return !(windows = x_.viewableWindows(process->pid())).empty(); }, timeout);
    if (windows.empty()) {
        throw std::runtime_error("UserDesktop: xterm shows no window");
    }
    const ScreenBox box = x_.box(windows.front()).value_or(ScreenBox{});
    return {std::move(process), box};
}

ScreenPoint UserDesktop::xtermRow(const TestWindow& xterm, int row) {
    // Aims at the middle of the row, counted from 0: with a row height of 24, row 7 lies 7 * 24 +
    // 12 = 180 below the window's top.
    const int rowHeight = xterm.box.height / xtermRows;
    return {xterm.box.x + 20, xterm.box.y + row * rowHeight + rowHeight / 2};
}

void UserDesktop::selectXtermRow(const TestWindow& xterm, int row) {
    const ScreenPoint at = xtermRow(xterm, row);
    // A triple click selects the row; xterm then owns PRIMARY.
    waitUntil(
        [&] {
            // Clicks again on each poll, since the first clicks may come before the shell has
            // printed the row.
            clickAt(at.x, at.y, 3);
            return x_.selectionOwned("PRIMARY");
        },
        timeout);
}

TestWindow UserDesktop::xtermSelection(const std::string& text) {
    TestWindow window = xterm("printf '%s\\n' \"$0\"; exec sleep 100000", {text});
    selectXtermRow(window, 0);
    return window;
}

TestWindow UserDesktop::citationWindow(const std::string& text, ScreenPoint at) {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", e2eSourcePath("helpers/citation_window.py"),
                                 text, std::to_string(at.x), std::to_string(at.y)},
        capturing());
    const ScreenBox box = reportedBox(*process);
    return {std::move(process), box};
}

bool UserDesktop::shortcutHeld(const std::string& shortcutName) {
    const auto shortcut = shortcutFromRawValue(shortcutName);
    if (!shortcut) {
        throw std::invalid_argument("UserDesktop: no shortcut " + shortcutName);
    }
    // A probe grab of our own, released with the connection at once when it succeeds.
    X11Client probe;
    // X lets one client at a time grab a key combination, so a refused grab means that another
    // holds it, whichever program that is.
    return !probe.grabKey(keyCombination(*shortcut));
}

std::optional<pid_t> UserDesktop::activePid() {
    const auto window = x_.activeWindow();
    return window ? x_.windowPid(*window) : std::nullopt;
}

void UserDesktop::activate(const TestWindow& window) {
    const auto pid = window.process->pid();
    const auto windows = x_.viewableWindows(pid);
    if (windows.empty()) {
        throw std::runtime_error("UserDesktop: the window to activate is gone");
    }
    xdotool({"windowactivate", std::to_string(windows.front())});
    // The window manager acts on the request in its own time; keys sent before then would go to
    // the window that was active.
    waitUntil([&] { return activePid() == pid; }, timeout);
}

} // namespace veltaro::test
