/*
 * Checks that QtExecutor runs background work off the main thread, brings posted work back to it
 * in order, and finishes running work before it is destroyed. SteadyClock is checked for pauses
 * that must not block.
 */
#include "platform/common/qt_executor.h"
#include "platform/common/steady_clock.h"
#include "support/qt_application.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace veltaro {
namespace {

TEST(QtExecutor, WorkPostedFromBackgroundThreadsRunsOnTheMainThreadInOrder) {
    test::qtApplication();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    QtExecutor executor(2);
    for (int task = 0; task < 2; ++task) {
        executor.runInBackground([&, task] {
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            for (int i = 0; i < 50; ++i) {
                executor.postToMain([&, task, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    // The value holds both the task and its position: 1049 is post 49 of task 1.
                    // The vector needs no lock because posts are expected to run on the main
                    // thread alone.
                    order.push_back(task * 1000 + i);
                });
            }
        });
    }
    ASSERT_TRUE(test::waitUntil([&] { return order.size() == 100; }));
    EXPECT_TRUE(allOnMain);
    // Each thread's posts keep their order.
    for (int task = 0; task < 2; ++task) {
        // Posts of the two tasks may interleave, so each task's values are picked out first.
        std::vector<int> mine;
        std::copy_if(order.begin(), order.end(), std::back_inserter(mine),
                     [&](int v) { return v / 1000 == task; });
        EXPECT_EQ(mine.size(), 50u);
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    }
}

TEST(QtExecutor, DestructionWaitsForRunningWork) {
    bool finished = false;
    {
        QtExecutor executor(1);
        executor.runInBackground([&] {
            SteadyClock().sleep(0.05);
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

TEST(SteadyClock, PausesThatAreNotPositiveReturnAtOnceAndUptimeNeverGoesBack) {
    SteadyClock clock;
    const double before = clock.uptime();
    // NaN compares false with everything, so a check for zero or less would not catch it.
    for (const double pause : {0.0, -1.0, std::nan("")})
        clock.sleep(pause);
    EXPECT_GE(clock.uptime(), before);
}

} // namespace
} // namespace veltaro
