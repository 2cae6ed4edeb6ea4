/*
 * Cuts the chosen characters off both ends of a UTF-8 text, decoding forwards from the start and
 * then backwards from the end. The result is a view into the caller's bytes and must not outlive
 * them.
 */
#include "core/trim.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace veltaro {

namespace {

bool isTrimmed(UChar32 c, TrimmedCharacters characters) {
    if (characters == TrimmedCharacters::whiteSpace) {
        return u_isUWhiteSpace(c);
    }
    // The listed line breaks are control characters, not category Z, so they need their own test.
    return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0 || (c >= 0x0A && c <= 0x0D) || c == 0x85;
}

} // namespace

std::string_view trimmed(std::string_view utf8, TrimmedCharacters characters) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // Ill-formed bytes decode to a negative value, which is in neither set, so trimming stops
        // there.
        if (!isTrimmed(c, characters)) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    // Bounded by `start`, so a text of nothing but trimmed characters gives an empty view.
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (!isTrimmed(c, characters)) {
            break;
        }
        end = previous;
    }
    return utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace veltaro
