/*
 * Runs Veltaro as a child process and observes it from outside, through its accessibility tree and
 * its log file. The constructor prepares fresh preferences that point at the local sites, and
 * launch() must follow before anything that reads the tree. The waiting methods poll that tree
 * anew until a condition holds or the timeout passes. The static helpers start other programs in
 * the same session, whose text Veltaro is to look up.
 */
#include "support/wayland_veltaro.h"

#include "support/e2e_paths.h"
#include "support/end_to_end.h"
#include "support/paths.h"
#include "support/qt_application.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace veltaro::test {

namespace {

ChildProcess::Options veltaroOptions() {
    ChildProcess::Options options;
    // Makes Qt publish its accessible elements without an assistive tool asking for them; shown()
    // and the waits depend on this.
    options.environment = {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    if (geteuid() == 0) {
        // Chromium's sandbox refuses to run as root.
        options.environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    return options;
}

} // namespace

WaylandVeltaro::WaylandVeltaro()
    : logPath_((std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")).parent_path() /
                "veltaro.log")
                   .string()) {
    // The tests of a program share one HOME, so what an earlier test left is removed first.
    std::filesystem::remove(UserDesktop::preferencesPath());
    UserDesktop::setPreference("quranSite", sites.base());
    UserDesktop::setPreference("hadithSite", sites.base());
    UserDesktop::setPreference("hasOpened", "true");
}

WaylandVeltaro::~WaylandVeltaro() {
    // Stops the program while the sites and input it works with still exist.
    veltaro_.reset();
}

void WaylandVeltaro::launch() {
    // Standard error to a file, through a shell: the harness captures standard output only.
    auto options = veltaroOptions();
    // The shell receives the program as $0 and the log as $1, so quoting keeps paths with spaces
    // whole. exec replaces the shell, which makes pid() Veltaro's own, and each launch empties the
    // log.
    veltaro_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" 2> \"$1\"", veltaroPath(), logPath_},
        options);
    AccessibleTree tree(veltaro_->pid());
    // The wait also ends when the process does, so a failed start is reported without the full 20
    // seconds. The second check tells that case from success.
    if (!waitUntil([&] { return !veltaro_->running() || tree.registered(); }, timeout) ||
        !veltaro_->running()) {
        throw std::runtime_error("WaylandVeltaro: veltaro did not start:\n" + log());
    }
}

int WaylandVeltaro::startAgain(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{veltaroPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess start(argv, veltaroOptions());
    // -1 stands for a start that did not end within the timeout.
    return start.waitForExit(timeout).value_or(-1);
}

std::string WaylandVeltaro::log() const {
    // Read afresh on each call; a log that does not exist yet gives an empty string.
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<AccessibleElement> WaylandVeltaro::shown() {
    return AccessibleTree(veltaro_->pid()).showing();
}

std::optional<AccessibleElement> WaylandVeltaro::waitForElement(const std::string& name,
                                                                const std::string& role) {
    std::optional<AccessibleElement> found;
    waitUntil(
        [&] {
            found = findElement(shown(), name, role);
            return found.has_value();
        },
        timeout);
    // On failure the elements now showing are listed, so that a test's output tells a wrong name
    // from an absent popup.
    if (!found) {
        std::cerr << "not shown: \"" << name << "\"; shown:";
        for (const auto& element : shown()) {
            std::cerr << " [" << element.role << " \"" << element.name << "\"]";
        }
        std::cerr << '\n';
    }
    return found;
}

bool WaylandVeltaro::waitForPopup(bool showing) {
    // With showing false this waits for an empty list, with true for one that has elements.
    return waitUntil([&] { return shown().empty() != showing; }, timeout);
}

bool WaylandVeltaro::showsResult(const std::string& title) {
    // The title is looked for only once the button shows, and each of the two waits has its own
    // timeout.
    return waitForElement("Copy Link", "push button") && waitForElement(title);
}

std::unique_ptr<ChildProcess> WaylandVeltaro::gtkEntry(const std::string& text) {
    return startReady({"/usr/bin/python3", sourcePath("helpers/gtk_entry.py"), text});
}

std::unique_ptr<ChildProcess> WaylandVeltaro::qtTextField(const std::string& text, int start,
                                                          int end) {
    ChildProcess::Options options;
    // Forces a native Wayland window, and accessibility so that the selection can be read over
    // AT-SPI.
    options.environment = {{"QT_QPA_PLATFORM", "wayland"},
                           {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    options.captureOutput = true;
    auto field = std::make_unique<ChildProcess>(
        std::vector<std::string>{helperPath("qt_text_field"), text, std::to_string(start),
                                 std::to_string(end)},
        options);
    if (field->readLine(timeout) != "ready") {
        throw std::runtime_error("WaylandVeltaro: the Qt text field did not start");
    }
    return field;
}

} // namespace veltaro::test
