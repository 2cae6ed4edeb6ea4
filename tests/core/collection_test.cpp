/*
 * Pins the list of collections with its order, slugs, titles and sites, and checks that parsing a
 * slug gives back the value it came from.
 */
#include "core/collection.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

TEST(Collection, AllCasesInDeclarationOrderWithTheirSlugsAndTitles) {
    struct Expected {
        std::string_view rawValue;
        std::string_view title;
    };
    const Expected expected[] = {
        {"quran", "Quran"},
        {"bukhari", "Sahih al-Bukhari"},
        {"muslim", "Sahih Muslim"},
        {"abudawud", "Sunan Abi Dawud"},
        {"tirmidhi", "Jami\u02BF at-Tirmidhi"},
        {"nasai", "Sunan an-Nasa\u2019i"},
        {"ibnmajah", "Sunan Ibn Majah"},
    };
    // Asserted, since the loop indexes expected by the size of allCollections and would run past
    // the table if that list were longer.
    ASSERT_EQ(allCollections.size(), std::size(expected));
    for (std::size_t i = 0; i < allCollections.size(); ++i) {
        EXPECT_EQ(rawValue(allCollections[i]), expected[i].rawValue);
        EXPECT_EQ(title(allCollections[i]), expected[i].title);
        EXPECT_EQ(collectionFromRawValue(expected[i].rawValue), allCollections[i]);
    }
}

TEST(Collection, TitlesKeepTheirNonAsciiMarks) {
    // Sizes are in UTF-8 bytes: 4 letters, 2 bytes for the mark and 12 more make 18; the
    // three-byte apostrophe brings the second title to 17.
    EXPECT_EQ(title(Collection::tirmidhi).size(), 18u);
    EXPECT_EQ(title(Collection::nasai).size(), 17u);
}

TEST(Collection, FromRawValueTakesOnlyTheExactSlugs) {
    // Differences in case, padding spaces or a longer name are refused rather than normalised.
    for (std::string_view text :
         {"Bukhari", " bukhari", "bukhari ", "sahih-bukhari", "", "Quran"}) {
        EXPECT_EQ(collectionFromRawValue(text), std::nullopt) << text;
    }
}

TEST(Collection, SiteIsTheQuranSiteOrTheHadithSite) {
    EXPECT_EQ(site(Collection::quran), "Quran.com");
    for (Collection collection : allCollections) {
        if (collection != Collection::quran) {
            EXPECT_EQ(site(collection), "Sunnah.com") << rawValue(collection);
        }
    }
}

} // namespace
} // namespace veltaro
