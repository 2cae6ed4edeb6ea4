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
    std::unique_ptr<ChildProcess> start() {
        ChildProcess::Options options;
        options.captureOutput = true;
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{test::helperPath("single_instance_helper"),
                                     folder_.path().string()},
            options);
    }

    test::TemporaryFolder folder_;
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
