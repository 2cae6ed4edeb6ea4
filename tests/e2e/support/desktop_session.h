#pragma once

#include "support/child_process.h"

#include <memory>

namespace veltaro::test {

class XDisplay;

// A user's desktop on the session's X server: a window manager (openbox), a compositor
// (picom) and a tray host (trayer), each ready when the constructor returns. Stops exactly
// these three, in reverse order.
class DesktopSession {
  public:
    // Throws std::runtime_error when a part does not start.
    explicit DesktopSession(XDisplay& display);
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    ~DesktopSession();

  private:
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> tray_;
};

} // namespace veltaro::test
