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

void abortOnFailure(UErrorCode status) {
    if (U_FAILURE(status)) {
        std::abort();
    }
}

// Code units below this one are neither mapped nor dropped.
constexpr char16_t firstMappedUnit = 0x0610;

// Builds the reference text from NFKC text, each scalar mapped on its own.
class MappedText {
  public:
    explicit MappedText(std::vector<SourceSpan>* sources) : sources_(sources) {}

    // Text that is its own source: each scalar comes from where it stands.
    void appendOwn(const icu::UnicodeString& input, int32_t from, int32_t to) {
        for (int32_t i = from; i < to;) {
            int32_t unchanged = i;
            while (unchanged < to && input.charAt(unchanged) < firstMappedUnit) {
                ++unchanged;
            }
            if (unchanged > i) {
                text.append(input, i, unchanged - i);
                for (; sources_ && i < unchanged; ++i) {
                    sources_->push_back({i, i + 1});
                }
                i = unchanged;
                continue;
            }
            const int32_t next = input.moveIndex32(i, 1);
            add(input.char32At(i), {i, next});
            i = next;
        }
    }

    // Text that was normalised together from one stretch of the input.
    void appendFrom(const icu::UnicodeString& normalized, SourceSpan span) {
        for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
            add(normalized.char32At(i), span);
        }
    }

    icu::UnicodeString text;

  private:
    std::vector<SourceSpan>* sources_;

    void add(UChar32 c, SourceSpan span) {
        if (inRange(c, 0x0660, 0x0669)) {
            c -= 0x0630;
        } else if (inRange(c, 0x06F0, 0x06F9)) {
            c -= 0x06C0;
        } else if (isDropped(c)) {
            return;
        }
        text.append(c);
        if (sources_) {
            sources_->insert(sources_->end(), U16_LENGTH(c), span);
        }
    }
};

} // namespace

// Without sources the text is normalised whole. With them it is normalised one stretch at a
// time, between normalisation boundaries, which gives the same result and tells where each
// part came from.
icu::UnicodeString referenceText(std::u16string_view text, std::vector<SourceSpan>* sources) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    abortOnFailure(status);
    const icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
    MappedText mapped{sources};
    if (!sources) {
        const icu::UnicodeString normalized = nfkc->normalize(input, status);
        abortOnFailure(status);
        mapped.appendOwn(normalized, 0, normalized.length());
        return mapped.text;
    }
    const int32_t length = input.length();
    icu::UnicodeString normalized;
    int32_t start = 0;
    while (start < length) {
        // Already normalised up to a boundary: every scalar is its own source.
        const int32_t normalEnd =
            start + nfkc->spanQuickCheckYes(input.tempSubString(start), status);
        abortOnFailure(status);
        mapped.appendOwn(input, start, normalEnd);
        if (normalEnd == length) {
            break;
        }
        int32_t stretchEnd = input.moveIndex32(normalEnd, 1);
        while (stretchEnd < length && !nfkc->hasBoundaryBefore(input.char32At(stretchEnd))) {
            stretchEnd = input.moveIndex32(stretchEnd, 1);
        }
        nfkc->normalize(input.tempSubString(normalEnd, stretchEnd - normalEnd), normalized, status);
        abortOnFailure(status);
        mapped.appendFrom(normalized, {normalEnd, stretchEnd});
        start = stretchEnd;
    }
    return mapped.text;
}

} // namespace veltaro::lookup_detail
