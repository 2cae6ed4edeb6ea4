#include "core/reference_text.h"

#include <algorithm>
#include <cstdlib>
#include <unicode/normalizer2.h>
#include <unicode/utf16.h>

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

// Every scalar that the mapping changes or drops is in the BMP, from this unit up to U+2069.
constexpr char16_t firstMappedUnit = 0x0610;
constexpr char16_t lastMappedUnit = 0x2069;

void abortOnFailure(UErrorCode status) {
    if (U_FAILURE(status)) {
        std::abort();
    }
}

const icu::Normalizer2& nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
    abortOnFailure(status);
    return *normalizer;
}

icu::UnicodeString plainReferenceText(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = nfkc().normalize(
        icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())), status);
    abortOnFailure(status);
    icu::UnicodeString mapped;
    for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
        const UChar32 c = normalized.char32At(i);
        if (!isDropped(c)) {
            mapped.append(withAsciiDigits(c));
        }
    }
    return mapped;
}

// ASCII text, which NFKC leaves as it is, is copied; the mapping goes code unit by code unit.
icu::UnicodeString fastReferenceText(std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString normalized = nfkc().normalize(
        icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())), status);
    abortOnFailure(status);
    const int32_t length = normalized.length();
    char16_t* units = normalized.getBuffer(length);
    int32_t kept = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c < firstMappedUnit || c > lastMappedUnit) {
            units[kept++] = c;
        } else if (!isDropped(c)) {
            units[kept++] = static_cast<char16_t>(withAsciiDigits(c));
        }
    }
    normalized.releaseBuffer(kept);
    return normalized;
}

// Builds the reference text from NFKC text, with the source span of every code unit. Every
// scalar that the mapping changes is a single code unit, so units go one at a time.
class MappedText {
  public:
    MappedText(std::vector<SourceSpan>& sources, std::size_t length) : sources_(sources) {
        units_.reserve(length);
        sources_.reserve(sources_.size() + length);
    }

    // Text that is its own source: each scalar comes from where it stands.
    void appendOwn(std::u16string_view input, int32_t from, int32_t to) {
        for (int32_t i = from; i < to; ++i) {
            const char16_t c = input[static_cast<std::size_t>(i)];
            if (U16_IS_LEAD(c) && i + 1 < to &&
                U16_IS_TRAIL(input[static_cast<std::size_t>(i) + 1])) {
                units_.append(input.substr(static_cast<std::size_t>(i), 2));
                sources_.insert(sources_.end(), 2, {i, i + 2});
                ++i;
            } else {
                add(c, {i, i + 1});
            }
        }
    }

    // Text that was normalised together from one stretch of the input.
    void appendFrom(const icu::UnicodeString& normalized, SourceSpan span) {
        for (int32_t i = 0; i < normalized.length(); ++i) {
            add(normalized.charAt(i), span);
        }
    }

    icu::UnicodeString text() const {
        return icu::UnicodeString(units_.data(), static_cast<int32_t>(units_.size()));
    }

  private:
    std::u16string units_;
    std::vector<SourceSpan>& sources_;

    void add(char16_t c, SourceSpan span) {
        if (c >= firstMappedUnit && c <= lastMappedUnit) {
            if (isDropped(c)) {
                return;
            }
            c = static_cast<char16_t>(withAsciiDigits(c));
        }
        units_ += c;
        sources_.push_back(span);
    }
};

} // namespace

icu::UnicodeString referenceText(std::u16string_view text, Reading reading) {
    return reading == Reading::plain ? plainReferenceText(text) : fastReferenceText(text);
}

// Normalised one stretch at a time, between normalisation boundaries, which gives the same
// text and tells where each part came from.
icu::UnicodeString referenceText(std::u16string_view text, std::vector<SourceSpan>& sources) {
    const icu::Normalizer2& normalizer = nfkc();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
    MappedText mapped{sources, text.size()};
    const int32_t length = input.length();
    icu::UnicodeString normalized;
    int32_t start = 0;
    while (start < length) {
        // Already normalised up to a boundary: every scalar is its own source.
        const int32_t normalEnd =
            start + normalizer.spanQuickCheckYes(input.tempSubString(start), status);
        abortOnFailure(status);
        mapped.appendOwn(text, start, normalEnd);
        if (normalEnd == length) {
            break;
        }
        int32_t stretchEnd = input.moveIndex32(normalEnd, 1);
        while (stretchEnd < length && !normalizer.hasBoundaryBefore(input.char32At(stretchEnd))) {
            stretchEnd = input.moveIndex32(stretchEnd, 1);
        }
        normalizer.normalize(input.tempSubString(normalEnd, stretchEnd - normalEnd), normalized,
                             status);
        abortOnFailure(status);
        mapped.appendFrom(normalized, {normalEnd, stretchEnd});
        start = stretchEnd;
    }
    return mapped.text();
}

} // namespace veltaro::lookup_detail
