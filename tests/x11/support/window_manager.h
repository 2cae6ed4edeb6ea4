#pragma once

#include "support/child_process.h"

#include <memory>

namespace veltaro::test {

// openbox managing the session's screen; returns once it has finished starting and handles
// new windows. A window mapped earlier, while openbox is still setting up (its
// _NET_SUPPORTING_WM_CHECK is set before that), may wait for an answer that never comes:
// xterm then stalls for 5 s. Throws std::runtime_error when it does not start in time.
std::unique_ptr<ChildProcess> startWindowManager();

} // namespace veltaro::test
