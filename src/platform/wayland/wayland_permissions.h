#pragma once

#include "platform/permissions.h"
#include "platform/wayland/screenshot_portal.h"

#include <memory>

namespace veltaro {

// Selections are read through AT-SPI and data control, which ask no permission; the screen
// through the Screenshot portal, which the desktop may offer or not, and whose screenshots
// the user may refuse.
class WaylandPermissions final : public Permissions {
  public:
    explicit WaylandPermissions(std::shared_ptr<ScreenshotPortal> screenshots)
        : screenshots_(std::move(screenshots)) {}

    bool accessibilityTrusted() override { return true; }
    void requestAccessibilityWithPrompt() override;
    bool screenCaptureAllowed() override {
        return screenshots_->available() && !screenshots_->refused();
    }
    // The portal asks the user at the next screenshot.
    void requestScreenCapture() override { screenshots_->forgetRefusal(); }

  private:
    std::shared_ptr<ScreenshotPortal> screenshots_;
};

} // namespace veltaro
