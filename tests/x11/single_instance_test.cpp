#include "support/child_process.h"
#include "support/paths.h"
#include "support/temporary_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltaro {
namespace {

using test::ChildProcess;
using namespace std::chrono_literals;

class SingleInstanceStarts : public testing::Test {
  protected:
    std::unique_ptr<ChildProcess> start() { return startHelper({folder_.path().string()}, {}); }

    // A start in the user's runtime folder, here the test's folder.
    std::unique_ptr<ChildProcess> startInRuntimeFolder() {
        return startHelper({}, {{"XDG_RUNTIME_DIR", folder_.path().string()}});
    }

    test::TemporaryFolder folder_;

  private:
    static std::unique_ptr<ChildProcess>
    startHelper(std::vector<std::string> arguments,
                std::vector<std::pair<std::string, std::string>> environment) {
        ChildProcess::Options options;
        options.captureOutput = true;
        options.environment = std::move(environment);
        arguments.insert(arguments.begin(), test::helperPath("single_instance_helper"));
        return std::make_unique<ChildProcess>(arguments, options);
    }
};

TEST_F(SingleInstanceStarts, ALaterStartSignalsTheRunningInstanceAndExits) {
    auto first = start();
    ASSERT_EQ(first->readLine(10s), "running");
    for (int later = 0; later < 2; ++later) {
        auto second = start();
        EXPECT_EQ(second->readLine(10s), "signalled");
        EXPECT_EQ(second->waitForExit(10s), 0);
        EXPECT_EQ(first->readLine(10s), "reopen");
    }
}

// Starts claim before any Qt application exists, so the runtime folder is found without one.
TEST_F(SingleInstanceStarts, TheDefaultFolderIsTheRuntimeFolder) {
    auto first = startInRuntimeFolder();
    ASSERT_EQ(first->readLine(10s), "running");
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "org.veltaro.Veltaro.lock"));
    auto second = startInRuntimeFolder();
    EXPECT_EQ(second->readLine(10s), "signalled");
    EXPECT_EQ(first->readLine(10s), "reopen");
}

TEST_F(SingleInstanceStarts, TheNextStartAfterACrashRuns) {
    auto crashed = start();
    ASSERT_EQ(crashed->readLine(10s), "running");
    kill(crashed->pid(), SIGKILL);
    crashed->waitForExit(10s);
    ASSERT_TRUE(std::filesystem::exists(folder_.path() / "org.veltaro.Veltaro.socket"));

    auto next = start();
    EXPECT_EQ(next->readLine(10s), "running");
    auto later = start();
    EXPECT_EQ(later->readLine(10s), "signalled");
    EXPECT_EQ(next->readLine(10s), "reopen");
}

TEST_F(SingleInstanceStarts, ASocketNobodyServesIsReplaced) {
    // A bound socket whose owner is gone, with no lock beside it.
    const auto path = (folder_.path() / "org.veltaro.Veltaro.socket").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);

    auto first = start();
    EXPECT_EQ(first->readLine(10s), "running");
    auto second = start();
    EXPECT_EQ(second->readLine(10s), "signalled");
}

TEST_F(SingleInstanceStarts, SimultaneousStartsLeaveExactlyOneRunning) {
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(start());
    int running = 0;
    int signalled = 0;
    for (auto& child : starts) {
        const auto line = child->readLine(10s);
        running += line == "running";
        signalled += line == "signalled";
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(signalled, 3);
}

} // namespace
} // namespace veltaro
