/*
 * Starts a program with fork and exec in its own process group, talks to it over optional pipes
 * and ends the whole group. pid_ carries the state: it is above zero from the fork until
 * waitForExit() or stop() has reaped the process, then -1, which makes a later stop() do nothing.
 * running() only peeks at the exit, so the reaping is left to those two. run() and startReady()
 * build on this and rely on the destructor to stop the child when they throw.
 */
#include "support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace veltaro::test {

namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with the overrides applied, built before fork(): the child of a
// threaded process may only make async-signal-safe calls.
std::vector<std::string> childEnvironment(const ChildProcess::Options& options) {
    // Whole names are compared, so an override of HOME leaves HOMEPAGE alone. The old entry is
    // dropped because a lookup among duplicates usually finds the first one, which would hide the
    // override.
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('='));
        const bool overridden = std::any_of(options.environment.begin(), options.environment.end(),
                                            [&](const auto& pair) { return pair.first == name; });
        if (!overridden) {
            result.emplace_back(text);
        }
    }
    for (const auto& [name, value] : options.environment) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// Builds the null-terminated array that exec expects. The pointers lead into the given strings,
// which must outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    if (argv.empty()) {
        throw std::runtime_error("ChildProcess: no program");
    }
    int output[2] = {-1, -1};
    int input[2] = {-1, -1};
    if ((options.captureOutput && pipe2(output, O_CLOEXEC) != 0) ||
        (options.feedInput && pipe2(input, O_CLOEXEC) != 0)) {
        throw std::runtime_error("ChildProcess: pipe: " + std::string(std::strerror(errno)));
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = childEnvironment(options);
    const auto argp = pointers(args);
    const auto envp = pointers(environment);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("ChildProcess: fork: " + std::string(std::strerror(errno)));
    }
    if (pid_ == 0) {
        // Both processes set the group because either may run first after the fork; once the child
        // has called exec, the parent's attempt fails harmlessly.
        setpgid(0, 0);
        // An ignored signal stays ignored across exec, so a test process that ignores SIGPIPE
        // would pass that on.
        signal(SIGPIPE, SIG_DFL);
        // The copy made by dup2() has no close-on-exec flag, so it survives exec while the pipe's
        // original ends close.
        if (options.captureOutput) {
            dup2(output[1], STDOUT_FILENO);
        }
        if (options.feedInput) {
            dup2(input[0], STDIN_FILENO);
        }
        // Clears close-on-exec in the child alone; the flag on the parent's descriptor stays as it
        // was.
        if (options.inheritedFd) {
            fcntl(*options.inheritedFd, F_SETFD, 0);
        }
        execvpe(argp[0], argp.data(), envp.data());
        // Reached only when exec fails, which the parent sees as exit status 127. _exit() skips
        // the exit handlers and stdio buffers copied from the test.
        _exit(127);
    }
    // Also set here: the group must exist before stop() can signal it.
    setpgid(pid_, pid_);
    // The parent drops the child's end: if it kept a write end open, reading would never reach end
    // of output.
    if (options.captureOutput) {
        close(output[1]);
        outputFd_ = output[0];
    }
    if (options.feedInput) {
        close(input[0]);
        inputFd_ = input[1];
    }
}

ChildProcess::~ChildProcess() {
    stop();
    if (outputFd_ >= 0) {
        close(outputFd_);
    }
    if (inputFd_ >= 0) {
        close(inputFd_);
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    // WNOWAIT leaves the exited leader a zombie: its id, and so its group's, cannot be
    // reused by an unrelated process before stop() has signalled the group.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::optional<std::string> readLineFrom(int fd, std::string& pending,
                                        std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Buffered text is served first, so a line already pending is returned even with a zero
        // timeout.
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd poller{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above decides
        // whether to give up.
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // At end of output an unfinished last line stays in pending and is not returned.
        if (got <= 0) {
            return std::nullopt;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    for (std::size_t written = 0; inputFd_ >= 0 && written < text.size();) {
        const ssize_t done = write(inputFd_, text.data() + written, text.size() - written);
        // An interrupted write counts as zero bytes and is repeated; a short write continues where
        // it stopped.
        if (done < 0 && errno != EINTR) {
            return false;
        }
        written += done > 0 ? static_cast<std::size_t>(done) : 0;
    }
    return inputFd_ >= 0;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    if (outputFd_ < 0) {
        return std::nullopt;
    }
    return readLineFrom(outputFd_, pending_, timeout);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Collects the zombie that running() left. A process ended by SIGTERM (15) gives 128 + 15 =
    // 143.
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) {
        return;
    }
    kill(-pid_, SIGTERM);
    const auto deadline = Clock::now() + grace;
    // Only the leader is watched: once it exits the wait ends early, and what is left of the group
    // gets SIGKILL without further grace.
    while (running() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Helpers of the group that ignored SIGTERM, or a leader that did.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    ChildProcess child(argv);
    if (const auto status = child.waitForExit(timeout)) {
        return *status;
    }
    throw std::runtime_error("run: " + argv.front() + " did not end in time");
}

std::unique_ptr<ChildProcess> startReady(const std::vector<std::string>& argv,
                                         std::chrono::milliseconds timeout) {
    ChildProcess::Options options;
    options.captureOutput = true;
    auto child = std::make_unique<ChildProcess>(argv, options);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const auto line = child->readLine(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (line == "ready") {
            return child;
        }
        // Lines printed before the helper ended are still read first; its end breaks the loop only
        // when no line came.
        if (!line && !child->running()) {
            break;
        }
    }
    throw std::runtime_error("startReady: " + argv.front() + " did not get ready");
}

} // namespace veltaro::test
