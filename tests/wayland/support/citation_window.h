#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A native Wayland window with one line of text in large print, which KWin centres on the
// screen; returned once it is drawn.
std::unique_ptr<ChildProcess> nativeCitationWindow(const std::string& text);

} // namespace veltaro::test
