#pragma once

#include "platform/screen_capture.h"

namespace veltaro {

// Hides the popup's windows for as long as it lives, and shows them again however the
// capture ends.
class HiddenOwnWindows {
  public:
    explicit HiddenOwnWindows(const OwnWindowsHider& hider) : hider_(hider) {
        if (hider_.hide) {
            windows_ = hider_.hide();
        }
    }
    ~HiddenOwnWindows() {
        if (hider_.show) {
            hider_.show();
        }
    }
    HiddenOwnWindows(const HiddenOwnWindows&) = delete;
    HiddenOwnWindows& operator=(const HiddenOwnWindows&) = delete;

    // The windows taken off, for the capture to wait until they have left the screen.
    const std::vector<NativeWindow>& windows() const { return windows_; }

  private:
    const OwnWindowsHider& hider_;
    std::vector<NativeWindow> windows_;
};

} // namespace veltaro
