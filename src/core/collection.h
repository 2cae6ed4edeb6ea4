#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

// The seven works a citation can point into, in display order.
enum class Collection { quran, bukhari, muslim, abudawud, tirmidhi, nasai, ibnmajah };

inline constexpr std::array<Collection, 7> allCollections{
    Collection::quran,    Collection::bukhari, Collection::muslim,  Collection::abudawud,
    Collection::tirmidhi, Collection::nasai,   Collection::ibnmajah};

// The lower-case slug, part of every hadith address.
std::string_view rawValue(Collection collection);

// Exactly one of the seven slugs, compared case-sensitively.
std::optional<Collection> collectionFromRawValue(std::string_view text);

// The display name, UTF-8.
std::string_view title(Collection collection);

// The display name of the web site on which the collection's references open.
std::string site(Collection collection);

} // namespace veltaro
