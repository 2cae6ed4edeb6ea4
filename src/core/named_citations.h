#pragma once

#include "core/captures.h"
#include "core/collection.h"
#include "core/reference.h"

#include <string>
#include <unicode/unistr.h>
#include <variant>
#include <vector>

namespace veltaro::lookup_detail {

// A match of a pattern that names its collection.
struct NamedMatch {
    Collection collection;
    CaptureRecord record;
};

// The matches in the reference text of the patterns that name their collection, starting at
// `from` or later, in the order the lookup checks them: the Quran keyword form, then the
// hadith collections in collection order, each in text order.
std::vector<NamedMatch> namedCitationMatches(const icu::UnicodeString& referenceText,
                                             int32_t from = 0);

// The reference of a match, nothing for a Quran match whose numbers are no ASCII integers,
// or the message of the number check. The match is of a Quran pattern (groups: surah, first
// ayah, last ayah) or of the collection's hadith pattern (groups: number, letter).
std::variant<std::monostate, Reference, std::string> checkedReference(Collection collection,
                                                                      const CaptureRecord& record);

} // namespace veltaro::lookup_detail
