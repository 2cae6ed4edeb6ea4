#include "core/reference_text.h"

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

} // namespace

icu::UnicodeString referenceText(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    const icu::UnicodeString normalized =
        nfkc->normalize(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())), status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    icu::UnicodeString mapped;
    for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
        const UChar32 c = normalized.char32At(i);
        if (inRange(c, 0x0660, 0x0669)) {
            mapped.append(static_cast<UChar32>(c - 0x0630));
        } else if (inRange(c, 0x06F0, 0x06F9)) {
            mapped.append(static_cast<UChar32>(c - 0x06C0));
        } else if (!isDropped(c)) {
            mapped.append(c);
        }
    }
    return mapped;
}

} // namespace veltaro::lookup_detail
