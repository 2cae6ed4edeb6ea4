#pragma once

#include "platform/pasteboard.h"

namespace veltaro {

// Ctrl+Insert through XTest, on a connection of its own per call (safe on any thread).
// Never Ctrl+C: in a terminal that interrupts the running program.
class X11CopyKeystroke final : public CopyKeystroke {
  public:
    // Waits up to 0.3 s for the shortcut's keys to be released.
    bool prepare() override;
    bool post() override;
};

} // namespace veltaro
