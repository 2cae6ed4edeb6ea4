#pragma once

#include "platform/panel_window_system.h"

#include <utility>
#include <vector>

namespace veltaro::testing {

// Records the windows prepared for mapping and the positions it is asked to restore; says
// whether a compositor runs.
class FakePanelWindowSystem : public PanelWindowSystem {
  public:
    std::vector<NativeWindow> prepared;
    std::vector<std::pair<int, int>> restored;
    bool compositor = true;

    void prepareToMap(NativeWindow window, std::uint32_t) override { prepared.push_back(window); }
    bool composited() override { return compositor; }
    void restorePosition(NativeWindow, int x, int y) override { restored.emplace_back(x, y); }
};

} // namespace veltaro::testing
