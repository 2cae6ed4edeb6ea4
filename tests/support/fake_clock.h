#pragma once

#include "platform/clock.h"

#include <functional>
#include <vector>

namespace veltaro {

// Virtual uptime: sleeping advances it at once and runs the events that fall due, in time
// order. Nothing really waits.
class FakeClock : public Clock {
  public:
    double uptime() override;
    void sleep(double seconds) override;

    // Runs the event once virtual time reaches the given uptime.
    void at(double time, std::function<void()> event);
    void advance(double seconds);
    double now() const { return now_; }

    // Added to the uptime after every reading, to model time passing between calls.
    double stepPerReading = 0;
    std::vector<double> sleeps;

  private:
    struct Event {
        double time;
        std::function<void()> run;
    };
    double now_ = 1000;
    std::vector<Event> events_;
};

} // namespace veltaro
