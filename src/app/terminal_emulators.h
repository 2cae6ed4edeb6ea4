#pragma once

#include "platform/workspace.h"

namespace veltaro {

// Whether the window belongs to a terminal emulator, by its class or app id among the
// well-known emulators. A synthetic keystroke must never reach one: Ctrl+C interrupts the
// running program and Ctrl+Insert types an escape sequence into the command line.
bool isTerminalEmulator(const WindowClass& windowClass);

} // namespace veltaro
