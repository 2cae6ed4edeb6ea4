/*
 * Keeps pending events in a plain list and picks the earliest one each time the virtual clock
 * moves.
 */
#include "support/fake_clock.h"

#include <algorithm>

namespace veltaro {

double FakeClock::uptime() {
    const double reading = now_;
    advance(stepPerReading);
    return reading;
}

void FakeClock::sleep(double seconds) {
    sleeps.push_back(seconds);
    advance(seconds);
}

void FakeClock::at(double time, std::function<void()> event) {
    events_.push_back({time, std::move(event)});
}

void FakeClock::advance(double seconds) {
    // Time jumps to the end first: advancing 5 from 1000 runs an event set for 1002 with now()
    // already at 1005.
    now_ += seconds;
    for (;;) {
        const auto due = std::ranges::min_element(events_, {}, &Event::time);
        if (due == events_.end() || due->time > now_) {
            return;
        }
        // Taken out of the list before it runs, because the event may call at() or advance() and
        // invalidate the iterator.
        const std::function<void()> run = std::move(due->run);
        events_.erase(due);
        run();
    }
}

} // namespace veltaro
