#include "core/lookup_input.h"

#include "core/lookup_prefix.h"
#include "core/number_checks.h"
#include "core/pattern_search.h"
#include "core/reference_text.h"
#include "core/regex_classes.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unicode/uchar.h>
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

// A Quran citation of the match, nothing when its numbers are no ASCII integers, or the
// message of the Quran check.
std::variant<std::monostate, Reference, std::string> quranReference(const PatternSearch& search,
                                                                    const PatternMatch& match) {
    const auto surah = asciiInteger(search.textOf(match.groups[0]));
    const auto firstAyah = asciiInteger(search.textOf(match.groups[1]));
    if (!surah || !firstAyah) {
        return std::monostate{};
    }
    const std::int64_t lastAyah = asciiInteger(search.textOf(match.groups[2])).value_or(*firstAyah);
    if (auto message = quranCheck(*surah, *firstAyah, lastAyah)) {
        return std::move(*message);
    }
    std::string number = std::to_string(*surah) + ":" + std::to_string(*firstAyah);
    if (lastAyah != *firstAyah) {
        number += "-" + std::to_string(lastAyah);
    }
    return Reference{Collection::quran, std::move(number)};
}

std::string hadithNumberText(std::int64_t number, std::u16string_view letter) {
    std::string text = std::to_string(number);
    if (!letter.empty()) {
        text += static_cast<char>(u_tolower(letter.front()));
    }
    return text;
}

// In text order without repeats; once there are more references than the limit the rest do
// not matter.
std::vector<Reference> inTextOrderWithoutRepeats(std::vector<Found> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.position < b.position; });
    std::vector<Reference> references;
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

// The matches of a citation pattern that are citations of the text. Where the text was cut, a
// match with no letter or digit between its end and the cut is none: the cut may have taken
// the rest of its number, its range, or the word after it that makes it no citation, and it
// is dropped rather than read as another verse or hadith.
std::vector<PatternMatch> citationsOf(const PatternSearch& search, PatternId pattern,
                                      bool textWasCut) {
    std::vector<PatternMatch> matches = search.matches(pattern);
    if (textWasCut) {
        std::erase_if(matches, [&search](const PatternMatch& match) {
            return !holdsLetterOrDigit(
                search.text().substr(static_cast<std::size_t>(match.whole.end)));
        });
    }
    return matches;
}

Search parseWith(std::string_view utf8Text, LookupSource source, Reading reading) {
    const LookupPrefix prefix =
        reading == Reading::fast ? lookupPrefix(utf8Text) : plainLookupPrefix(utf8Text);
    const icu::UnicodeString text =
        referenceText(toUtf16(utf8Text.substr(0, prefix.length)), reading);
    const PatternSearch search{text, reading};
    std::vector<Found> found;

    for (const PatternId pattern : {PatternId::quranKeywordForm, PatternId::quranBareForm}) {
        for (const PatternMatch& match : citationsOf(search, pattern, prefix.cut)) {
            auto outcome = quranReference(search, match);
            if (auto* message = std::get_if<std::string>(&outcome)) {
                return Search::invalid(std::move(*message));
            }
            if (auto* reference = std::get_if<Reference>(&outcome)) {
                found.push_back({match.whole.start, std::move(*reference)});
            }
        }
    }

    for (const HadithPattern& hadith : hadithPatterns) {
        for (const PatternMatch& match : citationsOf(search, hadith.pattern, prefix.cut)) {
            auto checked = hadithCheck(hadith.collection, search.textOf(match.groups[0]));
            if (auto* message = std::get_if<std::string>(&checked)) {
                return Search::invalid(std::move(*message));
            }
            found.push_back(
                {match.whole.start,
                 {hadith.collection, hadithNumberText(std::get<std::int64_t>(checked),
                                                      search.textOf(match.groups[1]))}});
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
