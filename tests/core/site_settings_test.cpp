#include "core/collection.h"
#include "core/lookup_input.h"
#include "core/reference.h"
#include "core/site_settings.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

class SiteSettingsTest : public ::testing::Test {
  protected:
    void TearDown() override { ASSERT_TRUE(setSites(defaultSites())); }
};

TEST_F(SiteSettingsTest, DefaultsAreQuranComAndSunnahCom) {
    EXPECT_EQ(*currentSites(), defaultSites());
    EXPECT_EQ(defaultSites().quran, (Site{"Quran.com", "https://quran.com"}));
    EXPECT_EQ(defaultSites().hadith, (Site{"Sunnah.com", "https://sunnah.com"}));
}

TEST_F(SiteSettingsTest, BaseUrlsMustBeHttpOrHttpsWithAHost) {
    for (std::string_view url : {"https://quran.com", "http://127.0.0.1:8080", "HTTPS://mirror.org",
                                 "https://example.org/mirror/"}) {
        EXPECT_TRUE(isValidBaseUrl(url)) << url;
    }
    for (std::string_view url :
         {"", "quran.com", "ftp://quran.com", "javascript:alert(1)", "https://", "https:///path",
          "https://quran.com?x=1", "https://quran.com#top", "https://quran .com", "file:///tmp"}) {
        EXPECT_FALSE(isValidBaseUrl(url)) << url;
    }
}

TEST_F(SiteSettingsTest, ReplacedSitesShapeNamesUrlsAndTheVolBookMessage) {
    ASSERT_TRUE(setSites({{"Local Quran", "http://127.0.0.1:8001/"},
                          {"Local Hadith", "http://127.0.0.1:8002/h//"}}));
    EXPECT_EQ(site(Collection::quran), "Local Quran");
    EXPECT_EQ(site(Collection::muslim), "Local Hadith");
    EXPECT_EQ((Reference{Collection::quran, "2:255"}).url(), "http://127.0.0.1:8001/2/255");
    EXPECT_EQ((Reference{Collection::muslim, "8"}).url(), "http://127.0.0.1:8002/h/muslim:8");
    const auto search = LookupInput::parse("Vol. 1, Book 2, Hadith 3", LookupSource::typed);
    ASSERT_NE(search.message(), nullptr);
    EXPECT_NE(search.message()->find("used on Local Hadith. Enter"), std::string::npos);
}

TEST_F(SiteSettingsTest, AnInvalidBaseUrlChangesNothing) {
    EXPECT_FALSE(setSites({{"Quran", "https://quran.example"}, {"Hadith", "ftp://x"}}));
    EXPECT_EQ(*currentSites(), defaultSites());
}

} // namespace
} // namespace veltaro
