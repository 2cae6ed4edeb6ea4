#pragma once

#include "platform/clock.h"

namespace veltaro {

class SteadyClock : public Clock {
  public:
    double uptime() override;
    // Returns at once for a pause that is not positive, NaN included.
    void sleep(double seconds) override;
};

} // namespace veltaro
