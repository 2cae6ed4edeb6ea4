#pragma once

namespace veltaro {

// Monotonic time and blocking pauses. Safe on any thread.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual double uptime() = 0; // seconds
    virtual void sleep(double seconds) = 0;
};

} // namespace veltaro
