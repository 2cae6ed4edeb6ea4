#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A private desktop for one test process: an Xvfb server on a display it picks itself
// (-displayfd, so parallel tests never collide), a D-Bus session bus, optionally the AT-SPI
// bus, and fresh XDG directories. While it lives, this process's environment points at it
// (DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_*), so Qt, GTK and every child process started
// afterwards use it. It stops exactly the processes it started, in reverse order, and
// removes its directories.
class TestSession {
  public:
    struct Options {
        bool atspiBus = true;
        // Xvfb's screen 0, WIDTHxHEIGHTxDEPTH.
        std::string screen = "1280x1024x24";
    };

    // Throws std::runtime_error when a part cannot start.
    explicit TestSession(const Options& options);
    TestSession() : TestSession(Options{}) {}
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;
    ~TestSession();

    // ":N"
    const std::string& display() const { return display_; }
    const std::string& dbusAddress() const { return dbusAddress_; }
    // A directory of this session (XDG_RUNTIME_DIR's parent) for the test's own files.
    const std::string& directory() const { return directory_; }

  private:
    std::string directory_;
    std::string display_;
    std::string dbusAddress_;
    std::unique_ptr<ChildProcess> xvfb_;
    std::unique_ptr<ChildProcess> dbus_;
    std::unique_ptr<ChildProcess> atspi_;
};

} // namespace veltaro::test
