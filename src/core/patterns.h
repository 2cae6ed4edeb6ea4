#pragma once

#include "core/collection.h"

#include <array>
#include <unicode/regex.h>

namespace veltaro::lookup_detail {

// The compiled citation patterns, each built once per process on first use and immutable
// afterwards, so any thread may match with them. A pattern that fails to compile aborts.

struct HadithPattern {
    Collection collection;
    const icu::RegexPattern* pattern;
};

// The keyword form ("Quran 2:255") and the bare form (the whole text "2:255"), in that
// order; groups: surah, first ayah, last ayah.
const std::array<const icu::RegexPattern*, 2>& quranPatterns();

// One pattern per hadith collection, quran excluded, in collection order; groups: number,
// letter.
const std::array<HadithPattern, 6>& hadithPatterns();

// Vol./Book numbering of older English editions.
const icu::RegexPattern& legacyNumberingPattern();

// A whole text that is only a hadith number.
const icu::RegexPattern& hadithWithoutCollectionPattern();

} // namespace veltaro::lookup_detail
