/*
 * Starts the desktop programs one after another, each once the one before has shown on the X
 * server that it is at work.
 */
#include "support/desktop_session.h"

#include "support/qt_application.h"
#include "support/x_display.h"

#include <stdexcept>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

// Ready means visible on the X server, not merely started. On a timeout the exception ends the
// constructor, and parts already held by their members are destroyed with them.
std::unique_ptr<ChildProcess> startAndWait(const std::vector<std::string>& argv,
                                           const std::function<bool()>& ready) {
    auto child = std::make_unique<ChildProcess>(argv);
    if (!waitUntil(ready, 15s)) {
        throw std::runtime_error("DesktopSession: " + argv.front() + " did not start");
    }
    return child;
}

} // namespace

DesktopSession::DesktopSession(XDisplay& display) {
    windowManager_ =
        startAndWait({"openbox", "--sm-disable"}, [&] { return display.windowManagerRunning(); });
    // No user configuration; the X render backend works on any server.
    compositor_ = startAndWait({"picom", "--config", "/dev/null", "--backend", "xrender"},
                               [&] { return display.selectionOwned("_NET_WM_CM_S0"); });
    // A tray host owns this selection while it runs; icons look it up to find where to dock.
    tray_ = startAndWait({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                          "--height", "32", "--SetDockType", "true", "--expand", "true"},
                         [&] { return display.selectionOwned("_NET_SYSTEM_TRAY_S0"); });
}

DesktopSession::~DesktopSession() {
    tray_.reset();
    compositor_.reset();
    windowManager_.reset();
}

} // namespace veltaro::test
