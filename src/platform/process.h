#pragma once

#include <cstdint>

namespace veltaro {

using Pid = std::int32_t;

} // namespace veltaro
