#pragma once

#include "platform/files.h"

namespace veltaro {

// The application's own folder inside the user's caches directory.
inline constexpr const char* applicationID = "org.veltaro.Veltaro";

// Deletes the entries of the caches folder named "corpus-…" or ".corpus-…", then the folder
// itself once it is empty. Every failure is ignored: the launch goes on regardless.
void removeLibraryCache(Files& files);

} // namespace veltaro
