#include "core/lookup_prefix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace veltaro {

namespace {

// The most bytes that can decide the prefix: every character within the limits, then the
// first code point after them or one code point more than a character may hold, each code
// point of four bytes at most. The text beyond is never read.
std::string_view decidingPart(std::string_view utf8, TextLimits limits) {
    const std::size_t codePoints =
        (limits.characters + 1) * limits.codePointsPerCharacter + limits.codePointsPerCharacter + 1;
    return utf8.substr(0, std::min(utf8.size(), codePoints * U8_MAX_LENGTH));
}

// Walks the code points of the text and counts its characters, where `boundaryBefore(offset,
// codePoint)` says whether a character begins at the code point (nothing when it cannot tell),
// until the limits end the part that the lookup reads.
template <typename BoundaryBefore>
std::optional<LookupPrefix> walk(std::string_view utf8, TextLimits limits,
                                 BoundaryBefore&& boundaryBefore) {
    const std::string_view part = decidingPart(utf8, limits);
    const auto size = static_cast<int32_t>(part.size());
    std::size_t characters = 0;
    std::size_t codePoints = 0;
    std::size_t characterStart = 0;
    for (int32_t offset = 0; offset < size;) {
        const auto start = static_cast<std::size_t>(offset);
        UChar32 c;
        U8_NEXT(part.data(), offset, size, c);
        const auto next = static_cast<std::size_t>(offset);
        const std::optional<bool> boundary = boundaryBefore(start, c < 0 ? 0xFFFD : c);
        if (!boundary) {
            return std::nullopt;
        }
        if (*boundary) {
            if (characters == limits.characters) {
                return LookupPrefix{start, true, next};
            }
            ++characters;
            codePoints = 0;
            characterStart = start;
        }
        if (++codePoints > limits.codePointsPerCharacter) {
            return LookupPrefix{characterStart, true, next};
        }
    }
    // The deciding part is the whole text here: a longer text ends the walk before its end.
    return LookupPrefix{utf8.size(), false, utf8.size()};
}

// ICU's character boundaries, for texts whose characters the rules below do not cover.
class IcuBoundaries {
  public:
    explicit IcuBoundaries(std::string_view utf8) {
        UErrorCode status = U_ZERO_ERROR;
        text_ = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        iterator_ = characterBreaks();
        iterator_->setText(text_, status);
        if (U_FAILURE(status)) {
            std::abort();
        }
        next_ = iterator_->first();
    }
    IcuBoundaries(const IcuBoundaries&) = delete;
    IcuBoundaries& operator=(const IcuBoundaries&) = delete;
    ~IcuBoundaries() { utext_close(text_); }

    std::optional<bool> operator()(std::size_t offset, UChar32) {
        while (next_ != icu::BreakIterator::DONE && static_cast<std::size_t>(next_) < offset) {
            next_ = iterator_->next();
        }
        return static_cast<std::size_t>(next_) == offset;
    }

  private:
    UText* text_ = nullptr;
    icu::BreakIterator* iterator_ = nullptr;
    int32_t next_ = 0;

    // A break iterator is not thread-safe; each thread keeps its own.
    static icu::BreakIterator* characterBreaks() {
        thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> created{
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)};
            if (U_FAILURE(status)) {
                std::abort();
            }
            return created;
        }();
        return iterator.get();
    }
};

// The grapheme cluster break class of a code point, from a table below U+0800 (Latin to Arabic
// and Syriac).
int32_t clusterBreakOf(UChar32 c) {
    static const auto table = [] {
        std::array<std::uint8_t, 0x800> classes{};
        for (UChar32 code = 0; code < 0x800; ++code) {
            classes[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(
                u_getIntPropertyValue(code, UCHAR_GRAPHEME_CLUSTER_BREAK));
        }
        return classes;
    }();
    return c < 0x800 ? table[static_cast<std::size_t>(c)]
                     : u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// The rules of extended grapheme clusters for texts of control characters, line ends, marks
// and everything else that joins nothing (Other): a CR LF is one character, a control or line
// end stands alone, and marks (Extend) join what they follow. A text with any other class
// (prepended marks, spacing marks, joiners, Hangul, regional indicators) is left to ICU.
class CommonBoundaries {
  public:
    std::optional<bool> operator()(std::size_t, UChar32 c) {
        const int32_t current = clusterBreakOf(c);
        if (current != U_GCB_OTHER && current != U_GCB_EXTEND && !standsAlone(current)) {
            return std::nullopt;
        }
        const bool joined = (previous_ == U_GCB_CR && current == U_GCB_LF) ||
                            (!standsAlone(previous_) && current == U_GCB_EXTEND);
        const bool boundary = previous_ < 0 || !joined;
        previous_ = current;
        return boundary;
    }

  private:
    int32_t previous_ = -1;

    static bool standsAlone(int32_t cluster) {
        return cluster == U_GCB_CONTROL || cluster == U_GCB_CR || cluster == U_GCB_LF;
    }
};

// A text of no more characters than the limit, with no run of non-ASCII bytes as long as the
// code point limit, is read whole: every character takes a byte at least, and a character of
// more code points holds at most one ASCII character or ill-formed byte, so at least half of
// its other code points, of two bytes or more each, stand in one run.
bool isReadWhole(std::string_view utf8, TextLimits limits) {
    if (utf8.size() > limits.characters) {
        return false;
    }
    std::size_t run = 0;
    for (const char byte : utf8) {
        run = static_cast<unsigned char>(byte) >= 0x80 ? run + 1 : 0;
        if (run >= limits.codePointsPerCharacter) {
            return false;
        }
    }
    return true;
}

} // namespace

LookupPrefix lookupPrefix(std::string_view utf8, TextLimits limits) {
    if (isReadWhole(utf8, limits)) {
        return {utf8.size(), false, utf8.size()};
    }
    if (auto prefix = walk(utf8, limits, CommonBoundaries{})) {
        return *prefix;
    }
    return *walk(utf8, limits, IcuBoundaries{decidingPart(utf8, limits)});
}

std::string_view lookupText(std::string_view utf8) {
    return utf8.substr(0, lookupPrefix(utf8).length);
}

LookupPrefix lookup_detail::plainLookupPrefix(std::string_view utf8, TextLimits limits) {
    return *walk(utf8, limits, IcuBoundaries{utf8});
}

} // namespace veltaro
