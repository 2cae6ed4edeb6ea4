#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace veltaro::test {

// A program started by a test, in a process group of its own so that stopping it also
// stops whatever it spawned (an activated D-Bus service, a launcher's bus daemon) and
// nothing else.
class ChildProcess {
  public:
    struct Options {
        // Added to (or replacing in) the test's own environment.
        std::vector<std::pair<std::string, std::string>> environment;
        // Read the child's standard output with readLine().
        bool captureOutput = false;
        // Write to the child's standard input with writeLine().
        bool feedInput = false;
        // A descriptor of this process that the child inherits under the same number.
        std::optional<int> inheritedFd;
    };

    // Starts argv[0] (looked up in PATH); throws std::runtime_error when it cannot start.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // Whether the process has not exited yet.
    bool running();
    // The next line of standard output without its line feed; none at end of output or
    // when no full line came within the timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Writes the line and a line feed to the child's standard input; false when that fails.
    bool writeLine(const std::string& line);
    // The exit status once the process ended within the timeout (128 + signal when a
    // signal ended it); the process is then gone.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // SIGTERM to the group, SIGKILL after the grace time; idempotent.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    int inputFd_ = -1;
    std::string pending_;
};

// Runs a program to its end and gives its exit status; throws when it does not end
// within the timeout (the program is stopped then).
int run(const std::vector<std::string>& argv,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Starts a helper that prints "ready" on a line of its own once it is in place (a window
// shown and focused, a selection owned), and waits for that line; throws when the helper
// ends or stays silent past the timeout.
std::unique_ptr<ChildProcess>
startReady(const std::vector<std::string>& argv,
           std::chrono::milliseconds timeout = std::chrono::seconds(15));

// Reads one line from a pipe within the timeout, keeping what follows it in `pending`.
std::optional<std::string> readLineFrom(int fd, std::string& pending,
                                        std::chrono::milliseconds timeout);

} // namespace veltaro::test
