#pragma once

#include "platform/screen_capture.h"

#include <mutex>
#include <xcb/xcb.h>

namespace veltaro {

// Grabs of the root window on a connection of its own, so it is safe off the main thread;
// calls are serialised. Displays are the RandR monitors, named as QtScreens names them.
class X11ScreenCapture final : public ScreenCapture {
  public:
    // scale: the device pixels per point of the displays; hider: how to take this
    // process's windows off the band (without one, a band they cover fails).
    explicit X11ScreenCapture(double scale = 1, OwnWindowsHider hider = {});
    ~X11ScreenCapture() override;
    X11ScreenCapture(const X11ScreenCapture&) = delete;
    X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

    Result<std::vector<DisplayID>> shareableDisplays() override;
    Result<Image> capture(DisplayID display, Rect source, int widthPixels,
                          int heightPixels) override;

  private:
    Result<const xcb_screen_t*> screen();

    double scale_;
    OwnWindowsHider hider_;
    std::mutex mutex_;
    xcb_connection_t* connection_ = nullptr;
    int screenNumber_ = 0;
};

} // namespace veltaro
