#pragma once

#include "platform/panel_window_system.h"

#include <vector>

namespace veltaro::testing {

// Records the windows prepared for mapping; says whether a compositor runs.
class FakePanelWindowSystem : public PanelWindowSystem {
  public:
    std::vector<NativeWindow> prepared;
    bool compositor = true;

    void prepareToMap(NativeWindow window, std::uint32_t) override { prepared.push_back(window); }
    bool composited() override { return compositor; }
};

} // namespace veltaro::testing
