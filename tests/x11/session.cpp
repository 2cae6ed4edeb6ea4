/*
 * Starts and stops the processes a test session needs. Child spawns a program, optionally with its
 * output on a pipe, and ends it in the destructor. VirtualDisplay and SessionBus each start a
 * server through startAndReadReadyLine, which blocks until the server reports its display number
 * or address, and then publish that in the environment. Child passes the environment on, so
 * programs started afterwards find both.
 */
#include "session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace veltaro::test {

using namespace std::chrono_literals;

Child::Child(const std::vector<std::string>& argv, bool captureOutput) {
    // Points into the strings of argv, which outlive the spawn call. The list has to end with a
    // null pointer.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (captureOutput) {
        // Close-on-exec keeps both ends out of the new program; the copy that dup2 makes on
        // standard output does not carry the flag and stays open.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    const int failed = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) {
        // While this process held a write end too, readLine would never see the end of the output.
        close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

Child::~Child() {
    // Once reaped, the process ID may belong to another process, so it must not be signalled
    // again.
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGTERM);
        if (wait(3s) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (output_ >= 0)
        close(output_);
}

std::string Child::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One read may bring several lines: after "a\nb\n" the first call returns "a" and the next
        // takes "b" from the buffer without reading. A blank line also returns an empty string,
        // just as a timeout does.
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{output_, POLLIN, 0};
        if (output_ < 0 || left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

int Child::wait(std::chrono::milliseconds timeout) {
    int status = 0;
    // With WNOHANG waitpid returns 0 while the process runs. It succeeds only once for a process,
    // and eventually stops calling at the first success.
    const bool ended = eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
    if (!ended)
        return -1;
    reaped_ = true;
    // Follows the shell's convention for a death by signal: SIGTERM, 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// Starts a server that writes one line to a descriptor once it is ready, and returns that
// line (empty when none comes). "{fd}" in an argument stands for the descriptor's number.
std::string startAndReadReadyLine(std::unique_ptr<Child>& child, std::vector<std::string> argv) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    fcntl(ends[1], F_SETFD, 0); // the server inherits the write end
    for (auto& arg : argv) {
        if (const auto at = arg.find("{fd}"); at != std::string::npos)
            arg.replace(at, 4, std::to_string(ends[1]));
    }
    child = std::make_unique<Child>(argv);
    // Closed only after the spawn, which has to inherit it. With it closed here, a server that
    // dies early ends the read at once instead of using up the timeout.
    close(ends[1]);
    std::string line;
    pollfd ready{ends[0], POLLIN, 0};
    char c;
    // Reads byte by byte so as to stop right at the line feed. The 10 seconds apply to each byte,
    // not to the whole line.
    while (poll(&ready, 1, 10000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(ends[0]);
    return line;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& size) {
    // With -displayfd Xvfb picks a free display number itself and writes it when ready; "99"
    // becomes ":99".
    const std::string number = startAndReadReadyLine(
        server_, {"Xvfb", "-displayfd", "{fd}", "-screen", "0", size, "-nolisten", "tcp"});
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

SessionBus::SessionBus() {
    // --nofork keeps the daemon in the process that was spawned, so Child signals the daemon
    // itself.
    address_ = startAndReadReadyLine(
        daemon_, {"dbus-daemon", "--session", "--nofork", "--print-address={fd}"});
    if (address_.empty())
        throw std::runtime_error("dbus-daemon did not start");
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it is asked at least once even with a timeout
    // of zero, and once more after the deadline for a change during the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace veltaro::test
