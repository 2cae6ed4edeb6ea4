/*
 * Decides whether the numbers of a citation exist, and words the message when they do not or when
 * no citation was found. Number texts pass through asciiInteger first, and the result is then
 * compared with the ayah table or the count of the collection. In quranCheck an empty result means
 * the numbers are fine, while hadithCheck hands back the number itself or a message.
 */
#include "core/number_checks.h"

#include "core/site_settings.h"

#include <limits>
#include <numeric>

namespace veltaro::lookup_detail {

// A mistyped count stops the build here, though swapped entries keep the sum and would pass.
static_assert(std::accumulate(ayahCounts.begin(), ayahCounts.end(), std::int64_t{0}) == 6236);

std::int64_t hadithCount(Collection collection) {
    switch (collection) {
    case Collection::bukhari:
        return 7563;
    case Collection::muslim:
        return 3033;
    case Collection::abudawud:
        return 5274;
    case Collection::tirmidhi:
        return 3956;
    case Collection::nasai:
        return 5758;
    case Collection::ibnmajah:
        return 4341;
    case Collection::quran:
        break;
    }
    // With a count of 0, hadithCheck refuses every number for the Quran.
    return 0;
}

std::optional<std::int64_t> asciiInteger(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char16_t c : text) {
        // The bound is tested before the digit is added, so value * 10 + 9 still fits; signed
        // overflow would be undefined behaviour.
        if (c < u'0' || c > u'9' || value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::optional<std::string> quranCheck(std::int64_t surah, std::int64_t firstAyah,
                                      std::int64_t lastAyah) {
    // This must come before the table is read, as surah - 1 is its index.
    if (surah < 1 || surah > static_cast<std::int64_t>(ayahCounts.size())) {
        return "There are 114 surahs. Check the surah number.";
    }
    const std::int64_t count = ayahCounts[static_cast<std::size_t>(surah - 1)];
    // The three tests together also keep firstAyah within the count. 2:280-290 fails because 290
    // exceeds 286, and 2:5-3 because it runs backwards.
    if (firstAyah < 1 || lastAyah < firstAyah || lastAyah > count) {
        return "Surah " + std::to_string(surah) + " has " + std::to_string(count) +
               " ayahs. Check the ayah number.";
    }
    return std::nullopt;
}

std::variant<std::int64_t, std::string> hadithCheck(Collection collection,
                                                    std::u16string_view numberText) {
    const auto number = asciiInteger(numberText);
    // Text that is no ASCII integer, a number too long for 64 bits included, gets the same message
    // as 0.
    if (!number || *number < 1) {
        return "Enter a positive hadith number with its collection.";
    }
    const std::int64_t count = hadithCount(collection);
    if (*number > count) {
        return std::string{title(collection)} + " is numbered 1 to " + std::to_string(count) +
               " in the standard numbering. Check the number.";
    }
    return *number;
}

// The most specific explanation comes first: a text that matches both patterns gets the message on
// older numbering. The source matters only once neither matches, and typed and selected texts then
// share the last message.
std::string nothingFoundMessage(const PatternSearch& search, LookupSource source) {
    if (search.matchesAnywhere(PatternId::legacyNumbering)) {
        return "This citation uses Vol./Book numbering from an older English edition, which "
               "differs from the standard numbers used on " +
               currentSites()->hadith.displayName +
               ". Enter the standard number, such as "
               "Bukhari 1.";
    }
    if (search.matchesAnywhere(PatternId::hadithWithoutCollection)) {
        return "Include the collection, such as Bukhari 1 or Muslim 1907a.";
    }
    if (source == LookupSource::screen) {
        return "Point at a reference such as Quran 2:255 or Bukhari 1.";
    }
    return "Enter a reference such as Quran 2:255 or Bukhari 1. Veltaro looks up citations, not "
           "quotes.";
}

} // namespace veltaro::lookup_detail
