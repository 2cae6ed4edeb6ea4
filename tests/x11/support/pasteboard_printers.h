#pragma once

#include "platform/pasteboard.h"

#include <ostream>

namespace veltaro {

// Clipboard contents in test output: each type with its size and, when short, its text.
void PrintTo(const PasteboardEntry& entry, std::ostream* out);
void PrintTo(const PasteboardItem& item, std::ostream* out);

} // namespace veltaro
