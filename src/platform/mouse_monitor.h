#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace veltaro {

using MonitorToken = std::uint64_t;

// Sees every mouse-button press on the desktop, also those sent to other applications.
// Main thread.
class MouseMonitor {
  public:
    virtual ~MouseMonitor() = default;

    // The handler runs on the main thread; none when the monitor cannot be installed.
    virtual std::optional<MonitorToken> addGlobalMouseDownMonitor(std::function<void()> handler) = 0;
    virtual void removeMonitor(MonitorToken token) = 0;
};

} // namespace veltaro
