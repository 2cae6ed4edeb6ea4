#pragma once

#include "platform/mouse_monitor.h"
#include "platform/wayland/compositor.h"

#include <map>

namespace veltaro {

// No Wayland client sees clicks in other windows; what a click there does that the
// compositor can tell is make another window active. The handlers run when a window of
// another process (or none) becomes active. Main thread.
class ActivationMonitor final : public MouseMonitor {
  public:
    explicit ActivationMonitor(Compositor& compositor) : compositor_(compositor) {}
    ~ActivationMonitor() override;
    ActivationMonitor(const ActivationMonitor&) = delete;
    ActivationMonitor& operator=(const ActivationMonitor&) = delete;

    std::optional<MonitorToken> addGlobalMouseDownMonitor(std::function<void()> handler) override;
    void removeMonitor(MonitorToken token) override;

  private:
    void activated(std::optional<Pid> pid);

    Compositor& compositor_;
    std::map<MonitorToken, std::function<void()>> handlers_;
    MonitorToken nextToken_ = 1;
};

} // namespace veltaro
