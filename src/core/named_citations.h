#pragma once

#include "core/collection.h"
#include "core/pattern_search.h"
#include "core/reference.h"

#include <string>
#include <variant>
#include <vector>

namespace veltaro::lookup_detail {

// A match of a pattern that names its collection.
struct NamedMatch {
    Collection collection;
    PatternMatch match;
};

// The matches of the patterns that name their collection, in the order the lookup checks
// them: the Quran keyword form, then the hadith collections in collection order, each in
// text order.
std::vector<NamedMatch> namedCitationMatches(const PatternSearch& search);

// The reference of a match, nothing for a Quran match whose numbers are no ASCII integers,
// or the message of the number check. The match is of a Quran pattern (groups: surah, first
// ayah, last ayah) or of the collection's hadith pattern (groups: number, letter).
std::variant<std::monostate, Reference, std::string>
checkedReference(const PatternSearch& search, Collection collection, const PatternMatch& match);

} // namespace veltaro::lookup_detail
