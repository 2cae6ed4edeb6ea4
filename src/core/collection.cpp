/*
 * Keeps the fixed names of the collections in one table and turns a collection into its slug,
 * title or site name, and a slug back into its collection.
 */
#include "core/collection.h"

#include "core/site_settings.h"

namespace veltaro {

namespace {

struct CollectionNames {
    std::string_view rawValue;
    std::string_view title;
};

// Indexed by Collection. U+02BF and U+2019 belong to the titles.
constexpr std::array<CollectionNames, allCollections.size()> names{{
    {"quran", "Quran"},
    {"bukhari", "Sahih al-Bukhari"},
    {"muslim", "Sahih Muslim"},
    {"abudawud", "Sunan Abi Dawud"},
    {"tirmidhi", "Jami\u02BF at-Tirmidhi"},
    {"nasai", "Sunan an-Nasa\u2019i"},
    {"ibnmajah", "Sunan Ibn Majah"},
}};

// The cast is unchecked, so the value must be one of the declared enumerators; a new one needs its
// row at the same position in the table.
const CollectionNames& namesOf(Collection collection) {
    return names[static_cast<std::size_t>(collection)];
}

} // namespace

std::string_view rawValue(Collection collection) {
    return namesOf(collection).rawValue;
}

// Scans the slugs in order; "Quran" or an empty text equals none of them and gives nullopt.
std::optional<Collection> collectionFromRawValue(std::string_view text) {
    for (Collection collection : allCollections) {
        if (rawValue(collection) == text) {
            return collection;
        }
    }
    return std::nullopt;
}

std::string_view title(Collection collection) {
    return namesOf(collection).title;
}

std::string site(Collection collection) {
    const auto settings = currentSites();
    return collection == Collection::quran ? settings->quran.displayName
                                           : settings->hadith.displayName;
}

} // namespace veltaro
