#pragma once

#include "platform/executor.h"

#include <QThreadPool>

namespace veltaro {

// The Qt event loop's thread and a small pool of its own for work that blocks (a selection
// read, a screen capture with recognition).
class QtExecutor : public Executor {
  public:
    explicit QtExecutor(int threads = 4);
    // Waits for the background work that is still running.
    ~QtExecutor() override;

    void postToMain(std::function<void()> work) override;
    void runInBackground(std::function<void()> work) override;

  private:
    QThreadPool pool_;
};

} // namespace veltaro
