#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace veltaro::test {

// A process started by a test. The destructor stops it: SIGTERM, then SIGKILL after a while.
class Child {
  public:
    // With captureOutput, the child's standard output is readable through readLine.
    explicit Child(const std::vector<std::string>& argv, bool captureOutput = false);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of output without its line feed; empty at the end or after the timeout.
    std::string readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit status once the process has ended within the timeout, or -1.
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
    bool reaped_ = false;
};

// An Xvfb on a display number of its own choosing; DISPLAY is set to it while it lives.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& size = "1280x1024x24");
    const std::string& name() const { return name_; }

  private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

// A private D-Bus session bus; DBUS_SESSION_BUS_ADDRESS is set to it while it lives.
class SessionBus {
  public:
    SessionBus();
    const std::string& address() const { return address_; }

  private:
    std::unique_ptr<Child> daemon_;
    std::string address_;
};

// Polls until the condition holds or the timeout passes; the condition's last answer.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace veltaro::test
