#pragma once

#include <algorithm>
#include <chrono>
#include <climits>

namespace veltaro {

using Deadline = std::chrono::steady_clock::time_point;

// What is left until the deadline, in whole milliseconds: 0 once it has passed.
inline int millisecondsUntil(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace veltaro
