#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace veltaro {

// A web site on which references open: its display name and its base address (scheme, host
// and an optional path prefix, without a trailing slash).
struct Site {
    std::string displayName;
    std::string baseUrl;

    bool operator==(const Site&) const = default;
};

struct SiteSettings {
    Site quran;
    Site hadith;

    bool operator==(const SiteSettings&) const = default;
};

// Quran.com and Sunnah.com.
SiteSettings defaultSites();

// Whether the address can be a site's base address (see baseUrlProblem).
bool isValidBaseUrl(std::string_view url);

// Replaces the sites, normally once at launch. Trailing slashes of the base addresses are
// dropped. Returns false and changes nothing when a base address is not valid.
bool setSites(SiteSettings settings);

// The sites in effect; safe to call from any thread.
std::shared_ptr<const SiteSettings> currentSites();

} // namespace veltaro
