#pragma once

#include "platform/screen_capture.h"
#include "platform/wayland/desktop_band.h"
#include "platform/wayland/kwin_screenshot.h"
#include "platform/wayland/screenshot_portal.h"

#include <functional>
#include <memory>
#include <mutex>

namespace veltaro {

// Still images of the band, with this application's windows hidden first (the images show
// every window): from KWin where it grants them, without the pointer; else through the
// Screenshot portal, the whole desktop cut to the band. Runs on a background thread; calls
// are serialised.
class WaylandScreenCapture final : public ScreenCapture {
  public:
    // displays: where the displays lie, safe to ask on the capture thread.
    WaylandScreenCapture(std::shared_ptr<ScreenshotPortal> portal,
                         std::function<std::vector<DisplayPlacement>()> displays,
                         OwnWindowsHider hider);

    Result<std::vector<DisplayID>> shareableDisplays() override;
    Result<Image> capture(DisplayID display, Rect source, int widthPixels,
                          int heightPixels) override;

  private:
    std::shared_ptr<ScreenshotPortal> portal_;
    std::function<std::vector<DisplayPlacement>()> displays_;
    OwnWindowsHider hider_;
    KWinScreenShot kwin_;
    std::mutex mutex_;
};

// The displays as Qt places them, read on the main thread (a call from another thread waits
// for it there).
std::vector<DisplayPlacement> qtDisplayPlacements();

} // namespace veltaro
