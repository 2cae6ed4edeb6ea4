#pragma once

#include "platform/permissions.h"

namespace veltaro {

// Any X11 client may read the selections and the screen, so both permissions hold. The
// accessibility prompt switches the AT-SPI bus on, which is what lets applications offer
// their selections through accessibility.
class X11Permissions : public Permissions {
  public:
    bool accessibilityTrusted() override { return true; }
    void requestAccessibilityWithPrompt() override;
    bool screenCaptureAllowed() override { return true; }
    void requestScreenCapture() override {}
};

} // namespace veltaro
