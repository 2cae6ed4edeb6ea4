/*
 * Checks which base URLs are accepted, why others are refused, and how the configured sites reach
 * names, links and messages. The sites are state shared by the whole process: setSites replaces
 * them, and currentSites, site, Reference::url and LookupInput::parse then read from them. A test
 * that replaces them would therefore affect later ones, which is why the fixture puts the defaults
 * back after each test.
 */
#include "core/base_url.h"
#include "core/collection.h"
#include "core/lookup_input.h"
#include "core/reference.h"
#include "core/site_settings.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

class SiteSettingsTest : public ::testing::Test {
  protected:
    // Runs after a failed test as well, so a replacement left by an ASSERT that stopped halfway
    // does not leak into the next test. Tests that set sites should use this fixture.
    void TearDown() override { ASSERT_TRUE(setSites(defaultSites())); }
};

TEST_F(SiteSettingsTest, DefaultsAreQuranComAndSunnahCom) {
    EXPECT_EQ(*currentSites(), defaultSites());
    EXPECT_EQ(defaultSites().quran, (Site{"Quran.com", "https://quran.com"}));
    EXPECT_EQ(defaultSites().hadith, (Site{"Sunnah.com", "https://sunnah.com"}));
}

TEST_F(SiteSettingsTest, BaseUrlsMustBeHttpOrHttpsWithAHost) {
    // The accepted forms include an upper-case scheme, ports, bracketed IPv6 hosts, a path with or
    // without a trailing slash, and letters beyond ASCII in host and path.
    for (std::string_view url :
         {"https://quran.com", "http://127.0.0.1:8080", "HTTPS://mirror.org",
          "https://example.org/mirror/", "http://[::1]:8080/q", "http://[::ffff:127.0.0.1]",
          "https://mirror.example/a%20b/c;v=1/", "https://مرآة.example/قرآن"}) {
        EXPECT_TRUE(isValidBaseUrl(url)) << url;
    }
    // A query or fragment is refused because the path of a reference is appended to the base:
    // after "?x=1" or "#top" it would no longer be part of the path.
    for (std::string_view url :
         {"", "quran.com", "ftp://quran.com", "javascript:alert(1)", "https://", "https:///path",
          "https://quran.com?x=1", "https://quran.com#top", "https://quran .com", "file:///tmp"}) {
        EXPECT_FALSE(isValidBaseUrl(url)) << url;
    }
}

// Addresses that the prefix check let through and that made dead or misleading links.
TEST_F(SiteSettingsTest, AnAddressThatIsNoUrlIsRefusedWithItsReason) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"http://[::1", "has an IPv6 address without its closing bracket"},
        {"http://[::1]x", "has an IPv6 address without its closing bracket"},
        {"http://[example]/", "has an invalid IPv6 address"},
        {"http://e%0d%0aX:y", "has a percent-encoded character in its host"},
        {"http://mirror.example:y", "has a port that is not a number from 0 to 65535"},
        {"http://mirror.example:65536", "has a port that is not a number from 0 to 65535"},
        {"http://mirror.example:", "has a port that is not a number from 0 to 65535"},
        {"https://mirror.example\\quran", "has a character in its host that no host name has"},
        {"https://mirror.example/a\\b",
         "has a character in its path that a URL must percent-encode"},
        {"https://mirror.example/a\"b",
         "has a character in its path that a URL must percent-encode"},
        {"https://mirror.example/%zz",
         "has a percent sign in its path that does not start an escape"},
        {"https://mirror.example/%4",
         "has a percent sign in its path that does not start an escape"},
        {"https://quran.com@mirror.example", "names a user"},
        {"https://quran .com", "has a character in its host that no host name has"},
    };
    for (const auto& [url, problem] : cases) {
        EXPECT_EQ(baseUrlProblem(url), std::optional<std::string>(problem)) << url;
    }
}

TEST_F(SiteSettingsTest, ReplacedSitesShapeNamesUrlsAndTheVolBookMessage) {
    ASSERT_TRUE(setSites({{"Local Quran", "http://127.0.0.1:8001/"},
                          {"Local Hadith", "http://127.0.0.1:8002/h//"}}));
    EXPECT_EQ(site(Collection::quran), "Local Quran");
    EXPECT_EQ(site(Collection::muslim), "Local Hadith");
    EXPECT_EQ((Reference{Collection::quran, "2:255"}).url(), "http://127.0.0.1:8001/2/255");
    EXPECT_EQ((Reference{Collection::muslim, "8"}).url(), "http://127.0.0.1:8002/h/muslim:8");
    // Parsed after setSites, because the message names the hadith site in force at that moment.
    const auto search = LookupInput::parse("Vol. 1, Book 2, Hadith 3", LookupSource::typed);
    ASSERT_NE(search.message(), nullptr);
    EXPECT_NE(search.message()->find("used on Local Hadith. Enter"), std::string::npos);
}

TEST_F(SiteSettingsTest, AnInvalidBaseUrlChangesNothing) {
    // The first site is valid and the second is not. Neither may be taken over, so a refused call
    // leaves no half-replaced pair.
    EXPECT_FALSE(setSites({{"Quran", "https://quran.example"}, {"Hadith", "ftp://x"}}));
    EXPECT_EQ(*currentSites(), defaultSites());
}

} // namespace
} // namespace veltaro
