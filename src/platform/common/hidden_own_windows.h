#pragma once

#include "platform/screen_capture.h"

namespace veltaro {

// Hides this application's windows for as long as it lives, and shows them again however
// the capture ends.
class HiddenOwnWindows {
  public:
    explicit HiddenOwnWindows(const OwnWindowsHider& hider) : hider_(hider) {
        if (hider_.hide) {
            hider_.hide();
        }
    }
    ~HiddenOwnWindows() {
        if (hider_.show) {
            hider_.show();
        }
    }
    HiddenOwnWindows(const HiddenOwnWindows&) = delete;
    HiddenOwnWindows& operator=(const HiddenOwnWindows&) = delete;

  private:
    const OwnWindowsHider& hider_;
};

} // namespace veltaro
