#include "core/lookup_input.h"

#include "core/graphemes.h"
#include "core/named_citations.h"
#include "core/number_checks.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace veltaro {

namespace {

using namespace lookup_detail;

constexpr std::size_t referenceLimit = 10;

struct Found {
    int32_t position;
    Reference reference;
};

std::vector<Reference> inTextOrderWithoutRepeats(std::vector<Found> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.position < b.position; });
    std::vector<Reference> references;
    for (auto& entry : found) {
        if (std::find(references.begin(), references.end(), entry.reference) == references.end()) {
            references.push_back(std::move(entry.reference));
        }
    }
    return references;
}

// The bare form is checked after the keyword form and before the hadith patterns.
std::vector<NamedMatch> matchesInCheckOrder(const PatternSearch& search) {
    std::vector<NamedMatch> matches = namedCitationMatches(search);
    const auto hadith = std::find_if(matches.begin(), matches.end(), [](const NamedMatch& named) {
        return named.collection != Collection::quran;
    });
    std::vector<NamedMatch> bare;
    for (PatternMatch& match : search.matches(PatternId::quranBareForm)) {
        bare.push_back({Collection::quran, std::move(match)});
    }
    matches.insert(hadith, std::make_move_iterator(bare.begin()),
                   std::make_move_iterator(bare.end()));
    return matches;
}

Search parseWith(std::string_view utf8Text, LookupSource source, Reading reading) {
    const std::u16string utf16 = toUtf16(utf8Text);
    const icu::UnicodeString text = referenceText(cutToGraphemes(utf16, lookupCharacterLimit));
    const PatternSearch search{text, reading};
    std::vector<Found> found;
    for (const NamedMatch& named : matchesInCheckOrder(search)) {
        auto outcome = checkedReference(search, named.collection, named.match);
        if (auto* message = std::get_if<std::string>(&outcome)) {
            return Search::invalid(std::move(*message));
        }
        if (auto* reference = std::get_if<Reference>(&outcome)) {
            found.push_back({named.match.whole.start, std::move(*reference)});
        }
    }

    auto references = inTextOrderWithoutRepeats(std::move(found));
    if (references.size() > referenceLimit) {
        return Search::invalid("Look up up to 10 references at a time.");
    }
    if (references.empty()) {
        return Search::invalid(nothingFoundMessage(search, source));
    }
    return Search::references(std::move(references));
}

} // namespace

Search LookupInput::parse(std::string_view utf8Text, LookupSource source) {
    return parseWith(utf8Text, source, Reading::fast);
}

Search lookup_detail::parsePlainly(std::string_view utf8Text, LookupSource source) {
    return parseWith(utf8Text, source, Reading::plain);
}

} // namespace veltaro
