/*
 * Lets two preferences replace the base addresses of the site settings. Each value passes through
 * baseUrlProblem() first; a rejected one leaves its site untouched and adds a line to the ignored
 * list. The result is built as a separate value, and only applySitePreferences() prints the lines
 * and puts the sites into effect.
 */
#include "app/site_preferences.h"

#include "core/base_url.h"

#include <cstdio>

namespace veltaro {

namespace {

// The value as it can be shown on one line: control characters as \xHH.
std::string printable(const std::string& value) {
    std::string shown;
    for (const char c : value) {
        // Where char is signed, UTF-8 bytes would be negative and count as below 0x20 without the
        // cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // Room for a backslash, "x", two hex digits and the terminating zero: a newline
            // becomes \x0A.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

void replaceBase(Site& site, Preferences& preferences, const std::string& key,
                 std::vector<std::string>& ignored) {
    const auto url = preferences.string(key);
    if (!url) {
        return;
    }
    if (const auto problem = baseUrlProblem(*url)) {
        ignored.push_back("the " + key + " preference \"" + printable(*url) + "\" is ignored: it " +
                          *problem + "; links go to " + site.baseUrl);
        return;
    }
    site.baseUrl = *url;
}

} // namespace

SiteChoice sitesFromPreferences(Preferences& preferences, SiteSettings sites) {
    SiteChoice choice{std::move(sites), {}};
    replaceBase(choice.sites.quran, preferences, "quranSite", choice.ignored);
    replaceBase(choice.sites.hadith, preferences, "hadithSite", choice.ignored);
    return choice;
}

void applySitePreferences(Preferences& preferences) {
    const SiteChoice choice = sitesFromPreferences(preferences);
    for (const std::string& line : choice.ignored) {
        std::fprintf(stderr, "veltaro: %s\n", line.c_str());
    }
    setSites(choice.sites);
}

} // namespace veltaro
