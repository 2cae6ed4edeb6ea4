#pragma once

#include <functional>

namespace veltaro {

// The main thread's event loop and a pool for blocking work.
class Executor {
  public:
    virtual ~Executor() = default;

    // Runs the function on the main thread in a later turn of the event loop. Safe on any
    // thread.
    virtual void postToMain(std::function<void()> work) = 0;
    // Runs the function on a background thread.
    virtual void runInBackground(std::function<void()> work) = 0;
};

} // namespace veltaro
