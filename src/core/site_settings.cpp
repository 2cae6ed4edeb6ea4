#include "core/site_settings.h"

#include <algorithm>
#include <mutex>

namespace veltaro {

namespace {

std::mutex sitesMutex;

std::shared_ptr<const SiteSettings>& sitesInEffect() {
    static std::shared_ptr<const SiteSettings> sites =
        std::make_shared<const SiteSettings>(defaultSites());
    return sites;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
           });
}

std::string withoutTrailingSlashes(std::string url) {
    while (url.ends_with('/')) {
        url.pop_back();
    }
    return url;
}

} // namespace

SiteSettings defaultSites() {
    return {{"Quran.com", "https://quran.com"}, {"Sunnah.com", "https://sunnah.com"}};
}

bool isValidBaseUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(url, scheme)) {
            rest = url.substr(scheme.size());
        }
    }
    const bool hasHost = !rest.empty() && rest.front() != '/';
    const bool hasOnlyPathCharacters = std::none_of(rest.begin(), rest.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '?' || c == '#';
    });
    return hasHost && hasOnlyPathCharacters;
}

bool setSites(SiteSettings settings) {
    if (!isValidBaseUrl(settings.quran.baseUrl) || !isValidBaseUrl(settings.hadith.baseUrl)) {
        return false;
    }
    settings.quran.baseUrl = withoutTrailingSlashes(std::move(settings.quran.baseUrl));
    settings.hadith.baseUrl = withoutTrailingSlashes(std::move(settings.hadith.baseUrl));
    auto replacement = std::make_shared<const SiteSettings>(std::move(settings));
    const std::lock_guard lock(sitesMutex);
    sitesInEffect() = std::move(replacement);
    return true;
}

std::shared_ptr<const SiteSettings> currentSites() {
    const std::lock_guard lock(sitesMutex);
    return sitesInEffect();
}

} // namespace veltaro
