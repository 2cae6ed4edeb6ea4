#pragma once

#include "platform/common/qt_screens.h"

namespace veltaro {

// Qt's screens with the visible area of each monitor taken from the panels' struts: with
// more than one monitor, Qt gives a monitor's whole frame as its available area, since no
// single _NET_WORKAREA can tell the monitors' own panels apart. Main thread.
class X11Screens : public Screens {
  public:
    explicit X11Screens(QtScreens& screens);

    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;
    Point pointerLocation() override;
    bool pointerKnown() override { return true; }

  private:
    Screen withWorkArea(Screen screen);

    QtScreens& qtScreens_;
};

} // namespace veltaro
