#include "core/named_citations.h"

#include "core/number_checks.h"
#include "core/patterns.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <utility>

namespace veltaro::lookup_detail {

namespace {

std::variant<std::monostate, Reference, std::string> quranReference(const CaptureRecord& record) {
    const auto surah = asciiInteger(record.groups[0]);
    const auto firstAyah = asciiInteger(record.groups[1]);
    if (!surah || !firstAyah) {
        return std::monostate{};
    }
    const std::int64_t lastAyah = asciiInteger(record.groups[2]).value_or(*firstAyah);
    if (auto message = quranCheck(*surah, *firstAyah, lastAyah)) {
        return std::move(*message);
    }
    std::string number = std::to_string(*surah) + ":" + std::to_string(*firstAyah);
    if (lastAyah != *firstAyah) {
        number += "-" + std::to_string(lastAyah);
    }
    return Reference{Collection::quran, std::move(number)};
}

std::variant<std::monostate, Reference, std::string> hadithReference(Collection collection,
                                                                     const CaptureRecord& record) {
    auto checked = hadithCheck(collection, record.groups[0]);
    if (auto* message = std::get_if<std::string>(&checked)) {
        return std::move(*message);
    }
    std::string number = std::to_string(std::get<std::int64_t>(checked));
    if (const icu::UnicodeString& letter = record.groups[1]; !letter.isEmpty()) {
        number += static_cast<char>(u_tolower(letter.charAt(0)));
    }
    return Reference{collection, std::move(number)};
}

} // namespace

std::vector<NamedMatch> namedCitationMatches(const icu::UnicodeString& referenceText,
                                             int32_t from) {
    std::vector<NamedMatch> matches;
    for (CaptureRecord& record : captures(*quranPatterns()[0], referenceText, from)) {
        matches.push_back({Collection::quran, std::move(record)});
    }
    for (const HadithPattern& hadith : hadithPatterns()) {
        for (CaptureRecord& record : captures(*hadith.pattern, referenceText, from)) {
            matches.push_back({hadith.collection, std::move(record)});
        }
    }
    return matches;
}

std::variant<std::monostate, Reference, std::string> checkedReference(Collection collection,
                                                                      const CaptureRecord& record) {
    return collection == Collection::quran ? quranReference(record)
                                           : hadithReference(collection, record);
}

} // namespace veltaro::lookup_detail
