#include "session.h"
#include "temporary_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltaro {
namespace {

using test::Child;

class SingleInstanceStarts : public testing::Test {
  protected:
    std::unique_ptr<Child> start() {
        return std::make_unique<Child>(
            std::vector<std::string>{SINGLE_INSTANCE_HELPER, folder_.path().string()}, true);
    }

    test::TemporaryFolder folder_;
};

TEST_F(SingleInstanceStarts, ALaterStartSignalsTheRunningInstanceAndExits) {
    auto first = start();
    ASSERT_EQ(first->readLine(), "running");
    for (int later = 0; later < 2; ++later) {
        auto second = start();
        EXPECT_EQ(second->readLine(), "signalled");
        EXPECT_EQ(second->wait(), 0);
        EXPECT_EQ(first->readLine(), "reopen");
    }
}

TEST_F(SingleInstanceStarts, TheNextStartAfterACrashRuns) {
    auto crashed = start();
    ASSERT_EQ(crashed->readLine(), "running");
    kill(crashed->pid(), SIGKILL);
    crashed->wait();
    ASSERT_TRUE(std::filesystem::exists(folder_.path() / "org.veltaro.Veltaro.socket"));

    auto next = start();
    EXPECT_EQ(next->readLine(), "running");
    auto later = start();
    EXPECT_EQ(later->readLine(), "signalled");
    EXPECT_EQ(next->readLine(), "reopen");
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
    EXPECT_EQ(first->readLine(), "running");
    auto second = start();
    EXPECT_EQ(second->readLine(), "signalled");
}

TEST_F(SingleInstanceStarts, SimultaneousStartsLeaveExactlyOneRunning) {
    std::vector<std::unique_ptr<Child>> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(start());
    int running = 0;
    int signalled = 0;
    for (auto& child : starts) {
        const std::string line = child->readLine();
        running += line == "running";
        signalled += line == "signalled";
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(signalled, 3);
}

} // namespace
} // namespace veltaro
