#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A private session's folder (from makeSessionDirectory()) and processes. When it goes (also
// when its session fails to start) it stops the AT-SPI bus, the compositor and the session
// bus, in that order, and removes the folder.
struct SessionProcesses {
    SessionProcesses();
    ~SessionProcesses();
    SessionProcesses(const SessionProcesses&) = delete;
    SessionProcesses& operator=(const SessionProcesses&) = delete;

    // Starts the session bus and points DBUS_SESSION_BUS_ADDRESS at it.
    void startBus();
    // Starts the AT-SPI bus: Qt applications look for it only when they start.
    void startAccessibilityBus();

    std::string directory;
    std::string busAddress;
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<ChildProcess> compositor;
    std::unique_ptr<ChildProcess> accessibilityBus;
};

// Points this process's environment at a private desktop session under `root` (made by
// makeSessionDirectory()): its XDG folders, a HOME with Pictures/ (where the Screenshot portal
// saves), XDG_SESSION_TYPE=wayland and the desktop's name; and clears what pointed at the
// user's own session.
void enterSessionEnvironment(const std::string& root, const std::string& desktop);

// Gives the bus's activation environment the session's displays, so that the services it
// starts from now on (the portals) join the session; throws when that fails.
void publishDisplaysToBus();

// A script for the compositor to start once Wayland and Xwayland are up, with DISPLAY set to
// Xwayland's: it writes DISPLAY to a file in `directory`, the sign of a session ready for
// clients, and ends (compositors start such programs outside their process group, so
// nothing that lingers may be left). Gives the script's path.
std::string writeReadyScript(const std::string& directory);

// The display that the ready script wrote; throws when the compositor ends or the script
// does not run in time.
std::string waitForDisplay(const std::string& directory, ChildProcess& compositor);

} // namespace veltaro::test
