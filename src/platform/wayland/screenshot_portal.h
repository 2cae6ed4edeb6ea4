#pragma once

#include "platform/result.h"
#include "platform/wayland/desktop_portal.h"

#include <QImage>
#include <atomic>
#include <memory>

namespace veltaro {

// Screenshots of the whole desktop through the Screenshot portal, without its dialog. The
// portal writes each to a file, which is read and removed at once. Safe on any thread.
class ScreenshotPortal {
  public:
    explicit ScreenshotPortal(std::shared_ptr<DesktopPortal> portal);

    // Whether the desktop offers screenshots through the portal. Asks it until it answers.
    bool available();
    // Whether the user refused the last screenshot; the portal then asks no more until the
    // refusal is forgotten.
    bool refused() const { return refused_; }
    void forgetRefusal() { refused_ = false; }

    Result<QImage> take();

  private:
    std::shared_ptr<DesktopPortal> portal_;
    std::atomic<bool> available_ = false;
    std::atomic<bool> refused_ = false;
};

} // namespace veltaro
