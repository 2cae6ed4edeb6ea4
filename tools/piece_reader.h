#pragma once

#include <functional>
#include <string_view>

namespace veltaro {

// Reads the file descriptor in fixed-size pieces and hands each to `piece`, until the end of
// the input, or until `beforeRead` (asked before every read) or `piece` returns false.
// Returns false when reading failed (errno tells why).
bool readPieces(int fd, const std::function<bool()>& beforeRead,
                const std::function<bool(std::string_view piece)>& piece,
                const std::function<void()>& atEnd);

} // namespace veltaro
