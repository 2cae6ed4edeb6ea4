/*
 * Runs a helper program several times against one folder and checks, by the line each run prints,
 * which start becomes the running instance. The first claims the folder and prints "running"; a
 * later one passes its request over a socket, prints "signalled" and exits, upon which the first
 * prints "reopen" or "look-up". Other cases put leftovers, foreign files, refused folders or
 * another user's listener in the way. The order of reads matters: a test waits for "running"
 * before the next start, except where the race is the point.
 */
#include "support/child_process.h"
#include "support/paths.h"
#include "support/temporary_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltaro {
namespace {

using test::ChildProcess;
using namespace std::chrono_literals;

class SingleInstanceStarts : public testing::Test {
  protected:
    // Names the folder as an argument; startInRuntimeFolder passes none, so the helper has to find
    // its folder from the environment.
    std::unique_ptr<ChildProcess> start() { return startHelper({folder_.path().string()}, {}); }

    // A start in the user's runtime folder, here the test's folder.
    std::unique_ptr<ChildProcess> startInRuntimeFolder() {
        return startHelper({}, {{"XDG_RUNTIME_DIR", folder_.path().string()}});
    }

    std::filesystem::path socketPath() const { return folder_.path() / "instance.socket"; }

    // A socket bound at the instance's path; nobody listens on it yet.
    int boundSocket() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds, so the zeroed last byte still ends
        // the path.
        socketPath().string().copy(address.sun_path, sizeof address.sun_path - 1);
        // The caller owns the descriptor. Closing it does not remove the socket's file.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    test::TemporaryFolder folder_;

    static std::unique_ptr<ChildProcess>
    startHelper(std::vector<std::string> arguments,
                std::vector<std::pair<std::string, std::string>> environment) {
        ChildProcess::Options options;
        options.captureOutput = true;
        options.environment = std::move(environment);
        // The program has to be the first element, before the arguments.
        arguments.insert(arguments.begin(), test::helperPath("single_instance_helper"));
        return std::make_unique<ChildProcess>(arguments, options);
    }
};

TEST_F(SingleInstanceStarts, ALaterStartSignalsTheRunningInstanceAndExits) {
    auto first = start();
    ASSERT_EQ(first->readLine(10s), "running");
    // Two later starts show that the instance goes on listening after it has served one request.
    for (int later = 0; later < 2; ++later) {
        auto second = start();
        EXPECT_EQ(second->readLine(10s), "signalled");
        EXPECT_EQ(second->waitForExit(10s), 0);
        EXPECT_EQ(first->readLine(10s), "reopen");
    }
}

// Starts claim before any Qt application exists, so the runtime folder is found without one.
TEST_F(SingleInstanceStarts, TheDefaultFolderIsAPrivateOneInTheRuntimeFolder) {
    auto first = startInRuntimeFolder();
    ASSERT_EQ(first->readLine(10s), "running");
    const auto folder = folder_.path() / "org.veltaro.Veltaro";
    EXPECT_TRUE(std::filesystem::exists(folder / "instance.lock"));
    // Compared for equality: owner_all is 0700, so any right for group or others fails the test.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    auto second = startInRuntimeFolder();
    EXPECT_EQ(second->readLine(10s), "signalled");
    EXPECT_EQ(first->readLine(10s), "reopen");
}

TEST_F(SingleInstanceStarts, ALookUpStartAsksTheRunningInstanceToLookUp) {
    auto first = start();
    ASSERT_EQ(first->readLine(10s), "running");
    auto lookUp = startHelper({"--look-up", folder_.path().string()}, {});
    EXPECT_EQ(lookUp->readLine(10s), "signalled");
    EXPECT_EQ(lookUp->waitForExit(10s), 0);
    EXPECT_EQ(first->readLine(10s), "look-up");
    // A plain start after the look-up still gives "reopen", so the request belongs to each start
    // and is not remembered by the instance.
    auto reopen = start();
    EXPECT_EQ(reopen->readLine(10s), "signalled");
    EXPECT_EQ(first->readLine(10s), "reopen");
}

TEST_F(SingleInstanceStarts, TheNextStartAfterACrashRuns) {
    auto crashed = start();
    ASSERT_EQ(crashed->readLine(10s), "running");
    // SIGKILL cannot be caught, so the instance has no chance to tidy up after itself.
    kill(crashed->pid(), SIGKILL);
    // Waits until the process is really gone; a start before that could still meet a live
    // instance.
    crashed->waitForExit(10s);
    // Confirms the setting of the test: the dead instance's socket file is still there.
    ASSERT_TRUE(std::filesystem::exists(socketPath()));

    auto next = start();
    EXPECT_EQ(next->readLine(10s), "running");
    auto later = start();
    EXPECT_EQ(later->readLine(10s), "signalled");
    EXPECT_EQ(next->readLine(10s), "reopen");
}

// Closing the only descriptor leaves the file in place with nobody behind it, so a connection is
// refused. Unlike after a crash, there is no lock file either.
TEST_F(SingleInstanceStarts, ASocketNobodyServesIsReplaced) {
    // A bound socket whose owner is gone, with no lock beside it.
    close(boundSocket());

    auto first = start();
    EXPECT_EQ(first->readLine(10s), "running");
    auto second = start();
    EXPECT_EQ(second->readLine(10s), "signalled");
}

TEST_F(SingleInstanceStarts, SimultaneousStartsLeaveExactlyOneRunning) {
    // The vector keeps all four processes alive until each line has been read; if the winner were
    // destroyed early, a slower start could become a second "running".
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(start());
    int running = 0;
    int signalled = 0;
    for (auto& child : starts) {
        const auto line = child->readLine(10s);
        // A start that printed nothing compares unequal to both words and counts in neither sum,
        // so the totals of 1 and 3 also show that all four answered.
        running += line == "running";
        signalled += line == "signalled";
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(signalled, 3);
}

TEST_F(SingleInstanceStarts, AnythingButOurSocketAtTheSocketPathIsLeftAlone) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the helper starts.
    std::ofstream(socketPath()) << "the user's file";
    auto first = start();
    const auto line = first->readLine(10s);
    // The line is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with("not listening: ")) << *line;
    std::ifstream kept(socketPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's file");
}

TEST_F(SingleInstanceStarts, AFolderOthersCanEnterOrThatIsALinkIsRefused) {
    namespace fs = std::filesystem;
    // Has to be the very folder that a start in the runtime folder would use; otherwise the helper
    // would create its own and run.
    const auto folder = folder_.path() / "org.veltaro.Veltaro";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"open to all",
         [&] { fs::create_directory(folder), fs::permissions(folder, fs::perms::all); }},
        {"a link", [&] { fs::create_directory_symlink(folder_.path(), folder); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        auto refused = startInRuntimeFolder();
        EXPECT_EQ(refused->readLine(10s), "unsafe folder");
        EXPECT_EQ(refused->waitForExit(10s), 1);
        // Makes room for the next case. It removes a directory only when it is empty, and of a
        // link just the link, not the test's folder behind it.
        fs::remove(folder);
    }
}

// A listener of another user that answers as Veltaro does: a start that believed it would
// exit and never run.
TEST_F(SingleInstanceStarts, AnAnswerFromAnotherUserIsNotBelieved) {
    if (geteuid() != 0)
        GTEST_SKIP() << "playing another user takes root";
    // Bound before the fork, so the child inherits the socket and can serve it after changing its
    // user.
    const int fd = boundSocket();
    const pid_t stranger = fork();
    if (stranger == 0) {
        // The group goes first, since without root the process could no longer change it.
        // Listening comes last because Linux records the credentials a connecting peer sees at the
        // time of listen. _exit leaves without running the test program's exit handlers in the
        // forked copy.
        if (setgid(65534) != 0 || setuid(65534) != 0 || ::listen(fd, 4) != 0)
            _exit(1);
        while (true) {
            const int connection = accept(fd, nullptr, nullptr);
            char request[16];
            (void)!read(connection, request, sizeof request);
            (void)!write(connection, "ok\n", 3);
            close(connection);
        }
    }
    // The child keeps its own copy, so from here on the stranger alone holds the socket.
    close(fd);
    auto first = start();
    EXPECT_EQ(first->readLine(10s), "running");
    // The stranger's loop has no end of its own, so it is killed and then reaped.
    kill(stranger, SIGKILL);
    waitpid(stranger, nullptr, 0);
}

TEST_F(SingleInstanceStarts, TheLockAndTheSocketGoWhenTheInstanceIsTerminatedOrInterrupted) {
    // Both signals use the same folder, so the second round also needs the first to have cleared
    // it.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        auto running = start();
        ASSERT_EQ(running->readLine(10s), "running");
        ASSERT_TRUE(std::filesystem::exists(socketPath()));
        kill(running->pid(), signal);
        // Status 0 means that the helper handled the signal and left by itself rather than being
        // killed by it.
        EXPECT_EQ(running->waitForExit(10s), 0);
        EXPECT_FALSE(std::filesystem::exists(socketPath()));
        EXPECT_FALSE(std::filesystem::exists(folder_.path() / "instance.lock"));
    }
}

} // namespace
} // namespace veltaro
