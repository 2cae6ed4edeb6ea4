#pragma once

#include "core/site_settings.h"
#include "platform/preferences.h"

#include <string>
#include <vector>

namespace veltaro {

struct SiteChoice {
    SiteSettings sites;
    // For each site preference that was ignored, a line that says why.
    std::vector<std::string> ignored;
};

// The given sites with their base addresses replaced by the "quranSite" and "hadithSite"
// preferences where those are valid base addresses; any other value is ignored.
SiteChoice sitesFromPreferences(Preferences& preferences, SiteSettings sites = defaultSites());

// Puts the sites of the preferences into effect, and says on standard error why a preference
// was ignored; called once at launch.
void applySitePreferences(Preferences& preferences);

} // namespace veltaro
