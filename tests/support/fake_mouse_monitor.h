/*
 * Holds a single mouse-down handler that a test fires through click(); adding another monitor
 * replaces the handler and makes its token the current one.
 */
#pragma once

#include "platform/mouse_monitor.h"

namespace veltaro::testing {

class FakeMouseMonitor : public MouseMonitor {
  public:
    bool installable = true;
    int installed = 0;
    int removed = 0;

    std::optional<MonitorToken> addGlobalMouseDownMonitor(std::function<void()> handler) override {
        if (!installable) {
            return std::nullopt;
        }
        ++installed;
        handler_ = std::move(handler);
        return ++token_;
    }
    void removeMonitor(MonitorToken token) override {
        // An outdated token changes nothing: after two additions the current token is 2, so
        // removing 1 keeps the second handler.
        if (token == token_) {
            ++removed;
            handler_ = nullptr;
        }
    }

    bool active() const { return static_cast<bool>(handler_); }
    // A mouse button goes down anywhere on the desktop.
    void click() {
        if (handler_) {
            // Called through a copy, because the handler may remove its own monitor and clear
            // handler_ while running.
            auto handler = handler_;
            handler();
        }
    }

  private:
    std::function<void()> handler_;
    MonitorToken token_ = 0;
};

} // namespace veltaro::testing
