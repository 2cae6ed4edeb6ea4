#include "core/citations.h"

#include "core/named_citations.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace veltaro::LookupInput {

using namespace lookup_detail;

namespace {

// Marks that the normalisation keeps apart from the character before them still belong to
// it: the citation ends after the last of them.
std::size_t endOfCharacter(std::u16string_view text, std::size_t end) {
    while (end < text.size()) {
        std::size_t next = end;
        UChar32 c;
        U16_NEXT(text.data(), next, text.size(), c);
        const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (kind != U_GCB_EXTEND && kind != U_GCB_ZWJ && kind != U_GCB_SPACING_MARK) {
            break;
        }
        end = next;
    }
    return end;
}

// The reference text of a UTF-8 text, and where each of its code units comes from. ASCII,
// which the reference text keeps as it is, needs no tables.
class MappedReferenceText {
  public:
    explicit MappedReferenceText(std::string_view utf8)
        : ascii_(std::all_of(utf8.begin(), utf8.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; })),
          utf16_(toUtf16(utf8, ascii_ ? nullptr : &byteOffsets_)),
          text_(ascii_ ? referenceText(utf16_, Reading::fast) : referenceText(utf16_, sources_)) {}

    const icu::UnicodeString& text() const { return text_; }

    // The first code unit that comes from the byte or after it.
    int32_t unitFrom(std::size_t byte) const {
        if (ascii_) {
            return static_cast<int32_t>(std::min<std::size_t>(byte, utf16_.size()));
        }
        const auto unit =
            static_cast<int32_t>(std::lower_bound(byteOffsets_.begin(), byteOffsets_.end(), byte) -
                                 byteOffsets_.begin());
        return static_cast<int32_t>(
            std::partition_point(sources_.begin(), sources_.end(),
                                 [&](const SourceSpan& span) { return span.begin < unit; }) -
            sources_.begin());
    }

    // The bytes that the code units [start, end) come from, with the marks after them.
    std::pair<std::size_t, std::size_t> bytesOf(int32_t start, int32_t end) const {
        if (ascii_) {
            return {static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
        }
        const SourceSpan first = sources_[static_cast<std::size_t>(start)];
        const SourceSpan last = sources_[static_cast<std::size_t>(end - 1)];
        return {byteOffsets_[static_cast<std::size_t>(first.begin)],
                byteOffsets_[endOfCharacter(utf16_, static_cast<std::size_t>(last.end))]};
    }

  private:
    bool ascii_;
    std::vector<std::size_t> byteOffsets_;
    std::vector<SourceSpan> sources_;
    std::u16string utf16_;
    icu::UnicodeString text_;
};

} // namespace

std::vector<Citation> citations(std::string_view utf8Text, std::size_t searchFrom) {
    const MappedReferenceText mapped{utf8Text};
    const PatternSearch search{mapped.text(), Reading::fast, mapped.unitFrom(searchFrom)};
    std::vector<Citation> found;
    for (const NamedMatch& named : namedCitationMatches(search)) {
        auto outcome = checkedReference(search, named.collection, named.match);
        if (std::holds_alternative<std::monostate>(outcome)) {
            continue;
        }
        const auto [begin, end] = mapped.bytesOf(named.match.whole.start, named.match.whole.end);
        Citation citation{begin, end, std::string{}};
        if (auto* reference = std::get_if<Reference>(&outcome)) {
            citation.outcome = std::move(*reference);
        } else {
            citation.outcome = std::move(std::get<std::string>(outcome));
        }
        found.push_back(std::move(citation));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Citation& a, const Citation& b) { return a.begin < b.begin; });
    return found;
}

} // namespace veltaro::LookupInput
