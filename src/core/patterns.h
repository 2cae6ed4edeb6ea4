#pragma once

#include "core/collection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unicode/regex.h>

namespace veltaro::lookup_detail {

// The citation patterns and the two that choose the message when nothing is found.
enum class PatternId : std::uint8_t {
    // "Quran 2:255"; groups: surah, first ayah, last ayah.
    quranKeywordForm,
    // The whole text "2:255"; the same groups.
    quranBareForm,
    // One per hadith collection; groups: number, letter.
    bukhari,
    muslim,
    abudawud,
    tirmidhi,
    nasai,
    ibnmajah,
    // Vol./Book numbering of older English editions.
    legacyNumbering,
    // A whole text that is only a hadith number.
    hadithWithoutCollection,
};

inline constexpr std::size_t patternCount = 10;

struct HadithPattern {
    Collection collection;
    PatternId pattern;
};

// In collection order, quran excluded.
inline constexpr std::array<HadithPattern, 6> hadithPatterns{{
    {Collection::bukhari, PatternId::bukhari},
    {Collection::muslim, PatternId::muslim},
    {Collection::abudawud, PatternId::abudawud},
    {Collection::tirmidhi, PatternId::tirmidhi},
    {Collection::nasai, PatternId::nasai},
    {Collection::ibnmajah, PatternId::ibnmajah},
}};

// The compiled pattern, built once per process on first use and immutable afterwards, so any
// thread may match with it. A pattern that fails to compile aborts.
const icu::RegexPattern& compiledPattern(PatternId id);

} // namespace veltaro::lookup_detail

namespace veltaro::lookup_detail {

// The words, lower-case, one of which begins every match of the pattern (compared
// case-insensitively); empty for a pattern anchored to the start of the text.
std::span<const std::u16string_view> leadingWords(PatternId id);

// For a pattern anchored to the start of the text, the characters, lower-case, that may stand
// first after its white space besides a decimal digit; empty for the others.
std::u16string_view anchoredFirstCharacters(PatternId id);

} // namespace veltaro::lookup_detail
