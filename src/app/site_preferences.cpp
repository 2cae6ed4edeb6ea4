#include "app/site_preferences.h"

namespace veltaro {

namespace {

void replaceBase(Site& site, Preferences& preferences, const std::string& key) {
    if (const auto url = preferences.string(key); url && isValidBaseUrl(*url))
        site.baseUrl = *url;
}

} // namespace

SiteSettings sitesFromPreferences(Preferences& preferences, SiteSettings sites) {
    replaceBase(sites.quran, preferences, "quranSite");
    replaceBase(sites.hadith, preferences, "hadithSite");
    return sites;
}

void applySitePreferences(Preferences& preferences) {
    setSites(sitesFromPreferences(preferences));
}

} // namespace veltaro
