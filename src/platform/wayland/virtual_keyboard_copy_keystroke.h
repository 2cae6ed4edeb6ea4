#pragma once

#include "platform/pasteboard.h"
#include "platform/wayland/compositor.h"

namespace veltaro {

// Ctrl+Insert (never Ctrl+C: in a terminal that interrupts the running program) from a
// virtual keyboard of Veltaro's own, where the compositor offers one (wlroots). The focused
// window gets it with that keyboard's modifiers alone, so the shortcut's keys, still held on
// the real keyboard, do not turn it into another combination. Posted only while the
// compositor names the focused window: one it cannot name may be a terminal that the
// terminal check did not see. Safe on any thread.
class VirtualKeyboardCopyKeystroke final : public CopyKeystroke {
  public:
    explicit VirtualKeyboardCopyKeystroke(Compositor& compositor) : compositor_(compositor) {}

    // Asks the compositor for the focused window.
    bool prepare() override;
    bool post() override;

  private:
    Compositor& compositor_;
};

} // namespace veltaro
