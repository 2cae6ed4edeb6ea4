#pragma once

#include <cstdint>

namespace veltaro {

// A window of the window system (on X11 its window id).
using NativeWindow = std::uint64_t;

} // namespace veltaro
