#pragma once

#include "core/collection.h"
#include "core/lookup_source.h"
#include "core/pattern_search.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace veltaro::lookup_detail {

// Ayahs of each surah (surah 1 first) in the Kufan count of the Hafs reading.
inline constexpr std::array<std::int64_t, 114> ayahCounts{
    7,   286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98,
    135, 112, 78,  118, 64,  77,  227, 93, 88,  69,  60,  34,  30, 73, 54, 45,  83,  182, 88,
    75,  85,  54,  53,  89,  59,  37,  35, 38,  29,  18,  45,  60, 49, 62, 55,  78,  96,  29,
    22,  24,  13,  14,  11,  11,  18,  12, 12,  30,  52,  52,  44, 28, 28, 20,  56,  40,  31,
    50,  40,  46,  42,  29,  19,  36,  25, 22,  17,  19,  26,  30, 20, 15, 21,  11,  8,   8,
    19,  5,   8,   8,   11,  11,  8,   3,  9,   5,   4,   7,   3,  6,  3,  5,   4,   5,   6};

// The highest number of a hadith collection in the standard numbering of the hadith site.
std::int64_t hadithCount(Collection collection);

// A non-empty run of ASCII digits that fits the integer; nothing otherwise.
std::optional<std::int64_t> asciiInteger(std::u16string_view text);

// A message when the surah or the ayah range does not exist.
std::optional<std::string> quranCheck(std::int64_t surah, std::int64_t firstAyah,
                                      std::int64_t lastAyah);

// The hadith number, or a message when the number text is not one of the collection.
std::variant<std::int64_t, std::string> hadithCheck(Collection collection,
                                                    std::u16string_view numberText);

// Why nothing was found in the normalised text that the search reads, as specifically as can
// be told.
std::string nothingFoundMessage(const PatternSearch& search, LookupSource source);

} // namespace veltaro::lookup_detail
