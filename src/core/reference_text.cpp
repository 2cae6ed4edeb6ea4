#include "core/reference_text.h"

#include <algorithm>
#include <cstdlib>
#include <unicode/normalizer2.h>

namespace veltaro::lookup_detail {

namespace {

bool inRange(UChar32 c, UChar32 first, UChar32 last) {
    return c >= first && c <= last;
}

bool isDropped(UChar32 c) {
    return inRange(c, 0x0610, 0x061A)    // honorific and small high signs
           || inRange(c, 0x06D6, 0x06ED) // Quranic annotation marks
           || c == 0x0670                // superscript alef
           || inRange(c, 0x064B, 0x065F) // vowel signs, shadda, sukun, combining hamzas
           || inRange(c, 0x202A, 0x202E) // directional embeddings and overrides
           || inRange(c, 0x2066, 0x2069) // directional isolates
           || c == 0x200E || c == 0x200F // left-to-right and right-to-left marks
           || c == 0x0640;               // tatweel
}

// Arabic-Indic and extended Arabic-Indic digits as ASCII digits; every other scalar unchanged.
UChar32 withAsciiDigits(UChar32 c) {
    if (inRange(c, 0x0660, 0x0669)) {
        return c - 0x0630;
    }
    if (inRange(c, 0x06F0, 0x06F9)) {
        return c - 0x06C0;
    }
    return c;
}

icu::UnicodeString nfkc(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    icu::UnicodeString normalized = normalizer->normalize(text, status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    return normalized;
}

icu::UnicodeString plainReferenceText(std::u16string_view text) {
    const icu::UnicodeString normalized =
        nfkc(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString mapped;
    for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
        const UChar32 c = normalized.char32At(i);
        if (!isDropped(c)) {
            mapped.append(withAsciiDigits(c));
        }
    }
    return mapped;
}

// Every scalar that the mapping changes is below U+2070 and in the BMP, so the mapping goes
// code unit by code unit, and ASCII text, which NFKC leaves as it is, is copied.
icu::UnicodeString fastReferenceText(std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
    }
    icu::UnicodeString normalized =
        nfkc(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
    const int32_t length = normalized.length();
    char16_t* units = normalized.getBuffer(length);
    int32_t kept = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c < 0x0610 || c > 0x2069) {
            units[kept++] = c;
        } else if (!isDropped(c)) {
            units[kept++] = static_cast<char16_t>(withAsciiDigits(c));
        }
    }
    normalized.releaseBuffer(kept);
    return normalized;
}

} // namespace

icu::UnicodeString referenceText(std::u16string_view text, Reading reading) {
    return reading == Reading::plain ? plainReferenceText(text) : fastReferenceText(text);
}

} // namespace veltaro::lookup_detail
