/*
 * Turns matches of the patterns that name a collection into checked references.
 * namedCitationMatches tags each match with its collection, since a PatternMatch holds only spans.
 * checkedReference then reads those spans as numbers, so it needs the search whose text they were
 * found in. Its result keeps three outcomes apart: no reference, a reference, or the message of
 * the number check.
 */
#include "core/named_citations.h"

#include "core/number_checks.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <utility>

namespace veltaro::lookup_detail {

namespace {

std::variant<std::monostate, Reference, std::string> quranReference(const PatternSearch& search,
                                                                    const PatternMatch& match) {
    const auto surah = asciiInteger(search.textOf(match.groups[0]));
    const auto firstAyah = asciiInteger(search.textOf(match.groups[1]));
    // Digits outside ASCII, or a number too long for 64 bits, end here without a message, unlike
    // an ayah that is merely out of range.
    if (!surah || !firstAyah) {
        return std::monostate{};
    }
    // A group that took no part reads as empty text, which is no integer, so 2:255 is checked as
    // the range 255 to 255.
    const std::int64_t lastAyah = asciiInteger(search.textOf(match.groups[2])).value_or(*firstAyah);
    if (auto message = quranCheck(*surah, *firstAyah, lastAyah)) {
        return std::move(*message);
    }
    std::string number = std::to_string(*surah) + ":" + std::to_string(*firstAyah);
    // A range that ends where it begins is written as one ayah: 2:255-255 gives 2:255.
    if (lastAyah != *firstAyah) {
        number += "-" + std::to_string(lastAyah);
    }
    return Reference{Collection::quran, std::move(number)};
}

std::variant<std::monostate, Reference, std::string>
hadithReference(const PatternSearch& search, Collection collection, const PatternMatch& match) {
    auto checked = hadithCheck(collection, search.textOf(match.groups[0]));
    if (auto* message = std::get_if<std::string>(&checked)) {
        return std::move(*message);
    }
    std::string number = std::to_string(std::get<std::int64_t>(checked));
    // The letter is folded so that 1907A and 1907a give the same number. The cast to char relies
    // on the group holding an ASCII letter.
    if (const std::u16string_view letter = search.textOf(match.groups[1]); !letter.empty()) {
        number += static_cast<char>(u_tolower(letter.front()));
    }
    return Reference{collection, std::move(number)};
}

} // namespace

std::vector<NamedMatch> namedCitationMatches(const PatternSearch& search) {
    std::vector<NamedMatch> matches;
    for (PatternMatch& match : search.matches(PatternId::quranKeywordForm)) {
        matches.push_back({Collection::quran, std::move(match)});
    }
    for (const HadithPattern& hadith : hadithPatterns) {
        for (PatternMatch& match : search.matches(hadith.pattern)) {
            matches.push_back({hadith.collection, std::move(match)});
        }
    }
    return matches;
}

std::variant<std::monostate, Reference, std::string>
checkedReference(const PatternSearch& search, Collection collection, const PatternMatch& match) {
    return collection == Collection::quran ? quranReference(search, match)
                                           : hadithReference(search, collection, match);
}

} // namespace veltaro::lookup_detail
