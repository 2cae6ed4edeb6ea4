#pragma once

#include "platform/common/deadline.h"
#include "platform/pasteboard.h"

#include <cstddef>
#include <optional>

namespace veltaro {

// Everything written to the descriptor until its writers close it; none when that takes
// past the deadline, runs over the limit or fails.
std::optional<Bytes> readToEnd(int fd, Deadline deadline, std::size_t limit);

} // namespace veltaro
