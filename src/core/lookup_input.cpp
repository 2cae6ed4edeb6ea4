#include "core/lookup_input.h"

#include "core/lookup_prefix.h"
#include "core/named_citations.h"
#include "core/number_checks.h"
#include "core/reference_text.h"
#include "core/regex_classes.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unicode/utf16.h>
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

// In text order without repeats; once there are more references than the limit the rest do
// not matter.
std::vector<Reference> inTextOrderWithoutRepeats(std::vector<Found> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.position < b.position; });
    std::vector<Reference> references;
    references.reserve(std::min(found.size(), referenceLimit + 1));
    for (auto& entry : found) {
        if (references.size() > referenceLimit) {
            break;
        }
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

bool holdsLetterOrDigit(std::u16string_view text) {
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        UChar32 c;
        U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
        if (isLetterOrDigit(c)) {
            return true;
        }
    }
    return false;
}

// Where the text was cut, a match with no letter or digit between its end and the cut is no
// citation of the text: the cut may have taken the rest of its number, its range, or the word
// after it that makes it none. It is dropped rather than read as another verse or hadith.
bool runsIntoTheCut(const PatternSearch& search, const PatternMatch& match) {
    return !holdsLetterOrDigit(search.text().substr(static_cast<std::size_t>(match.whole.end)));
}

Search parseWith(std::string_view utf8Text, LookupSource source, TextEnd end, Reading reading) {
    const LookupPrefix prefix =
        reading == Reading::fast ? lookupPrefix(utf8Text) : plainLookupPrefix(utf8Text);
    const bool cut = prefix.cut || end == TextEnd::cut;
    const icu::UnicodeString text =
        referenceText(toUtf16(utf8Text.substr(0, prefix.length)), reading);
    const PatternSearch search{text, reading};
    const std::vector<NamedMatch> matches = matchesInCheckOrder(search);
    std::vector<Found> found;
    found.reserve(matches.size());
    for (const NamedMatch& named : matches) {
        if (cut && runsIntoTheCut(search, named.match)) {
            continue;
        }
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
    return parse(utf8Text, source, TextEnd::whole);
}

Search LookupInput::parse(std::string_view utf8Text, LookupSource source, TextEnd end) {
    return parseWith(utf8Text, source, end, Reading::fast);
}

Search lookup_detail::parsePlainly(std::string_view utf8Text, LookupSource source) {
    return parseWith(utf8Text, source, TextEnd::whole, Reading::plain);
}

} // namespace veltaro
