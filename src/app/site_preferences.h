#pragma once

#include "core/site_settings.h"
#include "platform/preferences.h"

namespace veltaro {

// The given sites with their base addresses replaced by the "quranSite" and "hadithSite"
// preferences where those are valid http or https addresses; any other value is ignored.
SiteSettings sitesFromPreferences(Preferences& preferences, SiteSettings sites = defaultSites());

// Puts the sites of the preferences into effect; called once at launch.
void applySitePreferences(Preferences& preferences);

} // namespace veltaro
