#pragma once

#include <cstddef>
#include <string_view>

namespace veltaro {

// How much of a text the lookup reads: its first 8000 characters (extended grapheme
// clusters), and no character of more than 32 code points. No writing puts more than 30 marks
// on one letter (Unicode's stream-safe bound), and emoji sequences hold a dozen at most, so the
// second limit keeps every real text and bounds the work of any text, whatever its marks.
struct TextLimits {
    std::size_t characters = 8000;
    std::size_t codePointsPerCharacter = 32;
};

struct LookupPrefix {
    // The bytes that the lookup reads.
    std::size_t length = 0;
    // The text goes on after them.
    bool cut = false;
    // The bytes up to here decide the prefix: the text cut to them has the same prefix, and is
    // cut there as well.
    std::size_t decidedBy = 0;

    bool operator==(const LookupPrefix&) const = default;
};

// The part of a UTF-8 text (ill-formed sequences read as U+FFFD) that the lookup reads. A cut
// falls at a character boundary: after the last character within the limits.
LookupPrefix lookupPrefix(std::string_view utf8, TextLimits limits = {});

// The bytes of the text that the lookup reads.
std::string_view lookupText(std::string_view utf8);

} // namespace veltaro

namespace veltaro::lookup_detail {

// The same as lookupPrefix, read the plain way: ICU's character break iterator over the whole
// text. The reference that the tests and the differential fuzz target hold lookupPrefix to.
LookupPrefix plainLookupPrefix(std::string_view utf8, TextLimits limits = {});

} // namespace veltaro::lookup_detail
