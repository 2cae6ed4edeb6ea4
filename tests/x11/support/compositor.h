#pragma once

#include "support/child_process.h"

#include <memory>

namespace veltaro::test {

// picom compositing the session's screen; returns once it owns the compositing manager
// selection. Throws std::runtime_error when it does not start within a few seconds.
std::unique_ptr<ChildProcess> startCompositor();

} // namespace veltaro::test
