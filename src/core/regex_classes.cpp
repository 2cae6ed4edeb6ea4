/*
 * Answers, one character at a time, the class questions that the citation patterns ask. The class
 * tests settle ASCII by plain comparison and consult ICU's Unicode data only from U+0080 on, so
 * both halves must describe the same class.
 */
#include "core/regex_classes.h"

#include <cstdlib>
#include <unicode/uchar.h>
#include <unicode/uniset.h>

namespace veltaro::lookup_detail {

namespace {

bool isAsciiLetter(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(UChar32 c) {
    return c >= '0' && c <= '9';
}

// The set ICU's regular expressions use for \w and \b.
const icu::UnicodeSet& wordCharacters() {
    // Built on first use and never deleted; once frozen, it can be read from several threads at
    // once.
    static const icu::UnicodeSet* set = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto* words =
            new icu::UnicodeSet(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]", status);
        if (U_FAILURE(status)) {
            std::abort();
        }
        words->freeze();
        return words;
    }();
    return *set;
}

} // namespace

bool isRegexSpace(UChar32 c) {
    return c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : u_isUWhiteSpace(c);
}

bool isDecimalDigit(UChar32 c) {
    return c < 0x80 ? isAsciiDigit(c) : u_isdigit(c);
}

bool isLetterOrDigit(UChar32 c) {
    return c < 0x80 ? isAsciiLetter(c) || isAsciiDigit(c) : u_isalpha(c) || u_isdigit(c);
}

bool isWordCharacter(UChar32 c) {
    return c < 0x80 ? isAsciiLetter(c) || isAsciiDigit(c) || c == '_'
                    : wordCharacters().contains(c);
}

bool isBoundaryTransparent(UChar32 c) {
    // No ASCII character is in either class, so the first test only saves the lookup.
    return c >= 0x80 &&
           (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR);
}

bool foldsTo(char16_t textUnit, char16_t patternUnit) {
    if (textUnit < 0x80) {
        // Only letters get the bit 0x20: 'Q' (0x51) becomes 'q' (0x71), while '@' must not turn
        // into a backquote.
        return (isAsciiLetter(textUnit) ? textUnit | 0x20 : textUnit) == patternUnit;
    }
    return u_foldCase(textUnit, U_FOLD_CASE_DEFAULT) == patternUnit;
}

} // namespace veltaro::lookup_detail
