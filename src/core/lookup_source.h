#pragma once

namespace veltaro {

// Where a text to look up came from; it only changes the message given when nothing is found.
enum class LookupSource { typed, selection, screen };

} // namespace veltaro
