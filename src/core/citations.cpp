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

} // namespace

std::vector<Citation> citations(std::string_view utf8Text, std::size_t searchFrom) {
    std::vector<std::size_t> byteOffsets;
    const std::u16string utf16 = toUtf16(utf8Text, &byteOffsets);
    std::vector<SourceSpan> sources;
    const icu::UnicodeString text = referenceText(utf16, sources);

    const auto fromUnit = static_cast<int32_t>(
        std::lower_bound(byteOffsets.begin(), byteOffsets.end(), searchFrom) - byteOffsets.begin());
    const auto from = static_cast<int32_t>(
        std::partition_point(sources.begin(), sources.end(),
                             [&](const SourceSpan& span) { return span.begin < fromUnit; }) -
        sources.begin());

    const PatternSearch search{text, Reading::fast, from};
    std::vector<Citation> found;
    for (const NamedMatch& named : namedCitationMatches(search)) {
        auto outcome = checkedReference(search, named.collection, named.match);
        if (std::holds_alternative<std::monostate>(outcome)) {
            continue;
        }
        const SourceSpan first = sources[static_cast<std::size_t>(named.match.whole.start)];
        const SourceSpan last = sources[static_cast<std::size_t>(named.match.whole.end - 1)];
        Citation citation{byteOffsets[static_cast<std::size_t>(first.begin)],
                          byteOffsets[endOfCharacter(utf16, static_cast<std::size_t>(last.end))],
                          std::string{}};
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
