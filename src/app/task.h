#pragma once

#include <atomic>
#include <memory>

namespace veltaro {

// A cooperative cancellation mark shared by a lookup task and the work it started.
class CancellationFlag {
  public:
    CancellationFlag() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

    void cancel() const { cancelled_->store(true); }
    bool isCancelled() const { return cancelled_->load(); }

  private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

} // namespace veltaro
