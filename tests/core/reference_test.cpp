/*
 * Builds references and searches by hand and checks what they show and how they compare, without
 * parsing any text. A reference is a collection with its number kept as text, and from these two
 * come its title, its link, its equality and its hash. A search holds either a list of references
 * or a message, and asking for the payload it does not hold gives a null pointer. The expected
 * titles and links rest on the default sites being in force.
 */
#include "core/reference.h"
#include "core/search.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

TEST(Reference, TitleAndUrl) {
    struct Case {
        Reference reference;
        std::string title;
        std::string url;
    };
    // A Quran number is written differently in each form. "2:255-257" keeps its colon in the title
    // but gets an en dash, while the link turns the colon into a slash and keeps the hyphen:
    // 2/255-257. Hadith numbers go into both unchanged, letter included, as in 1907a.
    const Case cases[] = {
        {{Collection::quran, "2:255"}, "Quran 2:255", "https://quran.com/2/255"},
        {{Collection::quran, "2:255-257"}, "Quran 2:255\u2013257", "https://quran.com/2/255-257"},
        {{Collection::bukhari, "1"}, "Sahih al-Bukhari 1", "https://sunnah.com/bukhari:1"},
        {{Collection::muslim, "1907a"}, "Sahih Muslim 1907a", "https://sunnah.com/muslim:1907a"},
        {{Collection::tirmidhi, "2516"},
         "Jami\u02BF at-Tirmidhi 2516",
         "https://sunnah.com/tirmidhi:2516"},
        {{Collection::nasai, "3104"}, "Sunan an-Nasa\u2019i 3104", "https://sunnah.com/nasai:3104"},
        {{Collection::ibnmajah, "224"}, "Sunan Ibn Majah 224", "https://sunnah.com/ibnmajah:224"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reference.title(), c.title);
        EXPECT_EQ(c.reference.url(), c.url);
    }
}

TEST(Reference, EqualityAndHashGoByCollectionAndNumberText) {
    const Reference bukhari1{Collection::bukhari, "1"};
    // Equal references must hash alike, or unordered containers would lose them. Nothing is
    // asserted about the hashes of unequal ones, since collisions are allowed.
    const std::hash<Reference> hash;
    EXPECT_EQ(bukhari1, (Reference{Collection::bukhari, "1"}));
    EXPECT_EQ(hash(bukhari1), hash(Reference{Collection::bukhari, "1"}));
    EXPECT_NE(bukhari1, (Reference{Collection::muslim, "1"}));
    EXPECT_NE(bukhari1, (Reference{Collection::bukhari, "1a"}));
    // The number is compared as text, not as a range: "2:255" and "2:255-255" cover the same verse
    // and still differ.
    EXPECT_NE((Reference{Collection::quran, "2:255"}), (Reference{Collection::quran, "2:255-255"}));
}

TEST(Search, EqualityComparesCaseAndPayloadInOrder) {
    const Reference a{Collection::bukhari, "1"};
    const Reference b{Collection::muslim, "2"};
    EXPECT_EQ(Search::references({a, b}), Search::references({a, b}));
    EXPECT_NE(Search::references({a, b}), Search::references({b, a}));
    EXPECT_EQ(Search::invalid("x"), Search::invalid("x"));
    EXPECT_NE(Search::invalid("x"), Search::invalid("y"));
    // Both payloads are empty here, so the kind of search alone must tell them apart.
    EXPECT_NE(Search::invalid(""), Search::references({}));
}

TEST(Search, ExposesExactlyOnePayload) {
    const auto found = Search::references({{Collection::quran, "1:1"}});
    ASSERT_NE(found.referenceList(), nullptr);
    EXPECT_EQ(found.message(), nullptr);
    const auto invalid = Search::invalid("why");
    EXPECT_EQ(invalid.referenceList(), nullptr);
    // ASSERT ends the test here on a null pointer, before the next line dereferences it.
    ASSERT_NE(invalid.message(), nullptr);
    EXPECT_EQ(*invalid.message(), "why");
}

} // namespace
} // namespace veltaro
