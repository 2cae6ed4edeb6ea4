#include "core/lookup_input.h"

#include "core/captures.h"
#include "core/graphemes.h"
#include "core/number_checks.h"
#include "core/patterns.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unicode/uchar.h>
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

// A Quran citation of the record, nothing when its numbers are no ASCII integers, or the
// message of the Quran check.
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

std::string hadithNumberText(std::int64_t number, const icu::UnicodeString& letter) {
    std::string text = std::to_string(number);
    if (!letter.isEmpty()) {
        text += static_cast<char>(u_tolower(letter.charAt(0)));
    }
    return text;
}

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

} // namespace

Search parse(std::string_view utf8Text, LookupSource source) {
    const std::u16string utf16 = toUtf16(utf8Text);
    const icu::UnicodeString text = referenceText(cutToGraphemes(utf16, lookupCharacterLimit));
    std::vector<Found> found;

    for (const icu::RegexPattern* pattern : quranPatterns()) {
        for (const CaptureRecord& record : captures(*pattern, text)) {
            auto outcome = quranReference(record);
            if (auto* message = std::get_if<std::string>(&outcome)) {
                return Search::invalid(std::move(*message));
            }
            if (auto* reference = std::get_if<Reference>(&outcome)) {
                found.push_back({record.position, std::move(*reference)});
            }
        }
    }

    for (const HadithPattern& hadith : hadithPatterns()) {
        for (const CaptureRecord& record : captures(*hadith.pattern, text)) {
            auto checked = hadithCheck(hadith.collection, record.groups[0]);
            if (auto* message = std::get_if<std::string>(&checked)) {
                return Search::invalid(std::move(*message));
            }
            found.push_back({record.position,
                             {hadith.collection, hadithNumberText(std::get<std::int64_t>(checked),
                                                                  record.groups[1])}});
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
