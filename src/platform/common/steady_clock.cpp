/*
 * Reads time in seconds from the monotonic clock, which wall-clock changes do not move; only
 * differences between readings carry meaning.
 */
#include "platform/common/steady_clock.h"

#include <chrono>
#include <thread>

namespace veltaro {

double SteadyClock::uptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyClock::sleep(double seconds) {
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace veltaro
