/*
 * Clears old corpus entries out of the application's caches folder, giving up quietly when a
 * directory cannot be found or listed.
 */
#include "app/library_cache.h"

namespace veltaro {

void removeLibraryCache(Files& files) {
    auto caches = files.userCachesDirectory();
    if (!caches) {
        return;
    }
    auto folder = *caches / applicationID;
    auto entries = files.contents(folder);
    if (!entries) {
        return;
    }
    for (const auto& entry : entries.value()) {
        std::string name = entry.filename().string();
        if (name.starts_with("corpus-") || name.starts_with(".corpus-")) {
            files.remove(entry);
        }
    }
    // Listed afresh, because entries with other names or failed removals may remain and must keep
    // the folder.
    auto left = files.contents(folder);
    if (left && left.value().empty()) {
        files.remove(folder);
    }
}

} // namespace veltaro
