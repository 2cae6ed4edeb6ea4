#include "core/lookup_input.h"

#include "core/graphemes.h"
#include "core/named_citations.h"
#include "core/number_checks.h"
#include "core/patterns.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace veltaro::LookupInput {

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
std::vector<NamedMatch> matchesInCheckOrder(const icu::UnicodeString& text) {
    std::vector<NamedMatch> matches = namedCitationMatches(text);
    std::vector<NamedMatch> bare;
    for (CaptureRecord& record : captures(*quranPatterns()[1], text)) {
        bare.push_back({Collection::quran, std::move(record)});
    }
    const auto hadith = std::find_if(matches.begin(), matches.end(), [](const NamedMatch& match) {
        return match.collection != Collection::quran;
    });
    matches.insert(hadith, std::make_move_iterator(bare.begin()),
                   std::make_move_iterator(bare.end()));
    return matches;
}

} // namespace

Search parse(std::string_view utf8Text, LookupSource source) {
    const std::u16string utf16 = toUtf16(utf8Text);
    const icu::UnicodeString text = referenceText(cutToGraphemes(utf16, lookupCharacterLimit));
    std::vector<Found> found;
    for (const NamedMatch& match : matchesInCheckOrder(text)) {
        auto outcome = checkedReference(match.collection, match.record);
        if (auto* message = std::get_if<std::string>(&outcome)) {
            return Search::invalid(std::move(*message));
        }
        if (auto* reference = std::get_if<Reference>(&outcome)) {
            found.push_back({match.record.position, std::move(*reference)});
        }
    }

    auto references = inTextOrderWithoutRepeats(std::move(found));
    if (references.size() > referenceLimit) {
        return Search::invalid("Look up up to 10 references at a time.");
    }
    if (references.empty()) {
        return Search::invalid(nothingFoundMessage(text, source));
    }
    return Search::references(std::move(references));
}

} // namespace veltaro::LookupInput
