/*
 * Keeps the process-wide site settings behind a mutex, as a shared pointer to an immutable value.
 * setSites publishes a new value instead of editing the old one, so a caller of currentSites keeps
 * a consistent snapshot for as long as it holds it.
 */
#include "core/site_settings.h"

#include "core/base_url.h"

#include <mutex>

namespace veltaro {

namespace {

std::mutex sitesMutex;

// Call with sitesMutex held, as the result refers to the shared pointer itself. The first call
// puts the defaults in.
std::shared_ptr<const SiteSettings>& sitesInEffect() {
    static std::shared_ptr<const SiteSettings> sites =
        std::make_shared<const SiteSettings>(defaultSites());
    return sites;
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
    return !baseUrlProblem(url);
}

bool setSites(SiteSettings settings) {
    if (!isValidBaseUrl(settings.quran.baseUrl) || !isValidBaseUrl(settings.hadith.baseUrl)) {
        return false;
    }
    settings.quran.baseUrl = withoutTrailingSlashes(std::move(settings.quran.baseUrl));
    settings.hadith.baseUrl = withoutTrailingSlashes(std::move(settings.hadith.baseUrl));
    // Allocated before the lock is taken, so readers do not wait for it.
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
