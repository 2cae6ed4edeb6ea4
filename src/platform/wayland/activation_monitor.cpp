/*
 * Runs the registered handlers on each activation the compositor reports, and keeps the watch on
 * only while there are handlers.
 */
#include "platform/wayland/activation_monitor.h"

#include <unistd.h>

namespace veltaro {

ActivationMonitor::~ActivationMonitor() {
    if (!handlers_.empty()) {
        compositor_.stopWatching();
    }
}

std::optional<MonitorToken> ActivationMonitor::addGlobalMouseDownMonitor(std::function<void()> handler) {
    // The watch starts before the first handler is stored, so a refusal leaves no entry behind.
    if (handlers_.empty() &&
        !compositor_.watchActivation([this](std::optional<Pid> pid) { activated(pid); })) {
        return std::nullopt;
    }
    const MonitorToken token = nextToken_++;
    handlers_.emplace(token, std::move(handler));
    return token;
}

void ActivationMonitor::removeMonitor(MonitorToken token) {
    if (handlers_.erase(token) > 0 && handlers_.empty()) {
        compositor_.stopWatching();
    }
}

void ActivationMonitor::activated(std::optional<Pid> pid) {
    // The popup taking the focus is no click elsewhere.
    if (pid == getpid()) {
        return;
    }
    // A handler may remove itself (the popup closes).
    const auto handlers = handlers_;
    // Walking a copy lets a handler erase entries meanwhile; the lookup skips one that an earlier
    // handler removed.
    for (const auto& [token, handler] : handlers) {
        if (handlers_.contains(token)) {
            handler();
        }
    }
}

} // namespace veltaro
