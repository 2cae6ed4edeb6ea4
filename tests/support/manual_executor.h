#pragma once

#include "platform/executor.h"

#include <deque>

namespace veltaro::testing {

// Runs posted work only when the test says so, on the test's thread, in the order posted.
class ManualExecutor : public Executor {
  public:
    void postToMain(std::function<void()> work) override { main_.push_back(std::move(work)); }
    void runInBackground(std::function<void()> work) override {
        background_.push_back(std::move(work));
    }

    std::size_t pendingMain() const { return main_.size(); }
    std::size_t pendingBackground() const { return background_.size(); }

    // Runs the oldest background job; false when there was none.
    bool runBackground() { return runFirst(background_); }
    // Runs the main-thread work posted so far (and what it posts in turn).
    void runMain() {
        while (runFirst(main_)) {
        }
    }
    // Runs everything, background jobs in order, until nothing is left.
    void runAll() {
        do {
            runMain();
        } while (runBackground());
        runMain();
    }

  private:
    static bool runFirst(std::deque<std::function<void()>>& queue) {
        if (queue.empty()) {
            return false;
        }
        auto work = std::move(queue.front());
        queue.pop_front();
        work();
        return true;
    }

    std::deque<std::function<void()>> main_;
    std::deque<std::function<void()>> background_;
};

} // namespace veltaro::testing
