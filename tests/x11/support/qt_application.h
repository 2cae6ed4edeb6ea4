#pragma once

#include <chrono>
#include <functional>
#include <future>

class QApplication;

namespace veltaro::test {

// The process's QApplication on the session's display, made on first use (on the main
// thread), so a test can still set the environment Qt reads at start-up before it.
QApplication& qtApplication();
// Ends it before the session's X server goes; the test main calls it.
void destroyQtApplication();

// Runs the Qt event loop (when there is one) until `done` holds or the timeout passes;
// returns `done()`'s last value. The way to wait in these tests: no fixed sleeps.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the work on a thread of its own, as the application runs its blocking reads, while
// this (main) thread keeps the Qt event loop turning; gives the work's result.
template <class Work> auto onBackgroundThread(Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
              std::chrono::seconds(60));
    return result.get();
}

} // namespace veltaro::test
