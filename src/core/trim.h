#pragma once

#include <string_view>

namespace veltaro {

enum class TrimmedCharacters {
    // Unicode White_Space: spaces, tabs and line breaks of every kind.
    whiteSpace,
    // Separators (general category Z) and the line breaks U+000A to U+000D and U+0085; a tab
    // stays.
    separatorsAndLineBreaks,
};

// The UTF-8 text without those characters at its start and end.
std::string_view trimmed(std::string_view utf8,
                         TrimmedCharacters characters = TrimmedCharacters::whiteSpace);

} // namespace veltaro
