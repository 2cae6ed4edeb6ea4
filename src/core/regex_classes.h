#pragma once

#include <unicode/umachine.h>

namespace veltaro::lookup_detail {

// The character classes of the citation patterns as ICU's regular expressions read them, for
// the code that reads those patterns by hand.

// \s: White_Space, which holds U+000B and U+0085 too.
bool isRegexSpace(UChar32 c);

// \d: a decimal digit of any script (Nd).
bool isDecimalDigit(UChar32 c);

// [\p{L}\d]: a letter or a decimal digit.
bool isLetterOrDigit(UChar32 c);

// A word character as \b reads it: Alphabetic, a mark, a decimal digit, a connector
// punctuation, ZWNJ or ZWJ.
bool isWordCharacter(UChar32 c);

// A character that \b looks through: Grapheme_Extend or a format character (Cf).
bool isBoundaryTransparent(UChar32 c);

// Whether the text's code unit matches the pattern's case-insensitively: its simple case
// folding is the pattern's unit (the pattern's units are lower-case BMP characters).
bool foldsTo(char16_t textUnit, char16_t patternUnit);

} // namespace veltaro::lookup_detail
