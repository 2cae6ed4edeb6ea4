#pragma once

#include "platform/mouse_monitor.h"
#include "platform/x11/x11_connection.h"

#include <QObject>
#include <map>

class QSocketNotifier;

namespace veltaro {

// Button presses anywhere on the desktop from XInput2 raw events on the root window, read
// on the main thread from a connection opened while a monitor is installed. Raw events
// reach every client that asks, whichever window the press goes to.
class X11MouseMonitor final : public MouseMonitor, private QObject {
  public:
    X11MouseMonitor();
    ~X11MouseMonitor() override;

    std::optional<MonitorToken> addGlobalMouseDownMonitor(std::function<void()> handler) override;
    void removeMonitor(MonitorToken token) override;

  private:
    bool open();
    void close();
    void processEvents();

    X11Connection connection_;
    QSocketNotifier* notifier_ = nullptr;
    int inputOpcode_ = 0;
    std::map<MonitorToken, std::function<void()>> handlers_;
    MonitorToken nextToken_ = 1;
};

} // namespace veltaro
