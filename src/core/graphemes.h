#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltaro {

// A text to look up is cut to this many user-perceived characters before anything else.
inline constexpr std::size_t lookupCharacterLimit = 8000;

// The length in code units of the first `limit` extended grapheme clusters of the text (the
// whole length when it has fewer).
std::size_t graphemePrefixLength(std::u16string_view text, std::size_t limit);

// The first `limit` extended grapheme clusters of the text.
std::u16string_view cutToGraphemes(std::u16string_view text, std::size_t limit);
std::string cutToGraphemes(std::string_view utf8, std::size_t limit);

} // namespace veltaro
