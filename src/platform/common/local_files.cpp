#include "platform/common/local_files.h"

#include <cstdlib>

namespace veltaro {

namespace fs = std::filesystem;

std::optional<fs::path> LocalFiles::userCachesDirectory() {
    // A relative XDG_CACHE_HOME is invalid and ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute())
        return fs::path(cache);
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / ".cache";
    return std::nullopt;
}

Result<std::vector<fs::path>> LocalFiles::contents(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
        return PlatformError{"Cannot list " + folder.string() + ": " + error.message()};
    return entries;
}

bool LocalFiles::remove(const fs::path& path) {
    // remove_all looks at the path itself without following a link, and does not follow
    // links inside a folder either: a link goes, what it points to stays.
    std::error_code error;
    const auto removed = fs::remove_all(path, error);
    return !error && removed > 0;
}

} // namespace veltaro
