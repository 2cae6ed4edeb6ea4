/*
 * Holds the steps that the KWin and sway sessions share, which their constructors run in a fixed
 * order. The environment is redirected first, then the session bus starts, then the compositor,
 * whose ready script leaves a file that waitForDisplay() polls for. Once both displays are in this
 * process's environment they are published to the bus, and the AT-SPI bus comes last. The steps
 * pass results on through environment variables and files in the session folder.
 */
#include "support/session_environment.h"

#include "support/child_process.h"
#include "support/session_parts.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace veltaro::test {

namespace fs = std::filesystem;

SessionProcesses::SessionProcesses() : directory(makeSessionDirectory()) {}

SessionProcesses::~SessionProcesses() {
    // The members' own destructors would run only after this body, so the processes are stopped
    // here, before their folder is removed. With an error_code, a file that cannot be removed does
    // not throw out of the destructor.
    accessibilityBus.reset();
    compositor.reset();
    bus.reset();
    std::error_code ignored;
    fs::remove_all(directory, ignored);
}

void SessionProcesses::startBus() {
    busAddress = startSessionBus(bus);
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
}

void SessionProcesses::startAccessibilityBus() {
    // Needs the address that startBus() stored, so that must have run.
    accessibilityBus = startAtspiBus(busAddress);
}

void enterSessionEnvironment(const std::string& root, const std::string& desktop) {
    const fs::path base(root);
    const fs::path home = base / "home";
    fs::create_directories(home / "Pictures");
    setenv("XDG_RUNTIME_DIR", (base / "runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("XDG_CURRENT_DESKTOP", desktop.c_str(), 1);
    // SwaySession relies on WAYLAND_DISPLAY being unset here: it is how it tells that no socket
    // was found.
    for (const char* name : {"QT_QPA_PLATFORM", "GDK_BACKEND", "WAYLAND_DISPLAY", "DISPLAY",
                             "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "SWAYSOCK", "I3SOCK",
                             "XDG_DESKTOP_PORTAL_DIR"}) {
        unsetenv(name);
    }
}

void publishDisplaysToBus() {
    std::vector<std::string> argv{"dbus-update-activation-environment", "WAYLAND_DISPLAY",
                                  "DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"};
    // enterSessionEnvironment() clears both, so they are passed on only when something has set
    // them since.
    for (const char* optional : {"XAUTHORITY", "XDG_DESKTOP_PORTAL_DIR"}) {
        if (std::getenv(optional) != nullptr) {
            argv.emplace_back(optional);
        }
    }
    if (run(argv) != 0) {
        throw std::runtime_error("session: dbus-update-activation-environment failed");
    }
}

std::string writeReadyScript(const std::string& directory) {
    const fs::path base(directory);
    const fs::path script = base / "session-ready";
    // The display goes to a temporary file that is then renamed, so waitForDisplay() cannot read a
    // half-written name. The unnamed stream closes at the end of this statement, which leaves the
    // script complete before it can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$DISPLAY\" > '"
                          << (base / "display.tmp").string() << "'\nmv '"
                          << (base / "display.tmp").string() << "' '"
                          << (base / "display").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
}

std::string waitForDisplay(const std::string& directory, ChildProcess& compositor) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(fs::path(directory) / "display");
        std::string display;
        if (in && std::getline(in, display) && !display.empty()) {
            return display;
        }
        // A compositor that has ended can no longer run the script, so this fails at once instead
        // of after the 30 seconds.
        if (!compositor.running()) {
            throw std::runtime_error("session: the compositor ended while starting");
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("session: Xwayland did not start");
}

} // namespace veltaro::test
