#include "platform/common/local_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace veltaro {

namespace fs = std::filesystem;

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
using Folder = std::unique_ptr<DIR, FolderCloser>;

// The folder, opened without following a link at its last component (fd-relative with a
// parent descriptor); none with errno set when it is a link, no folder or cannot be opened.
Folder openFolder(int parent, const char* name) {
    const int descriptor = openat(parent, name, folderFlags);
    if (descriptor < 0) {
        return nullptr;
    }
    DIR* folder = fdopendir(descriptor);
    if (folder == nullptr) {
        close(descriptor);
    }
    return Folder(folder);
}

std::vector<std::string> entryNames(DIR* folder) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

// Removes the entry of the open folder with everything in it, each level through the
// descriptor of the one above; false when anything stayed.
bool removeEntry(int folder, const char* name) {
    if (unlinkat(folder, name, 0) == 0) {
        return true;
    }
    if (errno != EISDIR) {
        return false;
    }
    const Folder inner = openFolder(folder, name);
    if (!inner) {
        return false;
    }
    bool emptied = true;
    for (const std::string& entry : entryNames(inner.get())) {
        emptied = removeEntry(dirfd(inner.get()), entry.c_str()) && emptied;
    }
    return emptied && unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

} // namespace

std::optional<fs::path> LocalFiles::userCachesDirectory() {
    std::optional<fs::path> caches;
    // A relative XDG_CACHE_HOME is invalid and ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute())
        caches = fs::path(cache);
    else if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        caches = fs::path(home) / ".cache";
    if (!caches)
        return std::nullopt;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(*caches, error);
    return error ? *caches : resolved;
}

Result<std::vector<fs::path>> LocalFiles::contents(const fs::path& folder) {
    const Folder opened = openFolder(AT_FDCWD, folder.c_str());
    if (!opened)
        return PlatformError{"Cannot list " + folder.string() + ": " + std::strerror(errno)};
    std::vector<fs::path> entries;
    for (const std::string& name : entryNames(opened.get()))
        entries.push_back(folder / name);
    return entries;
}

bool LocalFiles::remove(const fs::path& path) {
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const Folder folder = openFolder(AT_FDCWD, parent.c_str());
    return folder && removeEntry(dirfd(folder.get()), path.filename().c_str());
}

} // namespace veltaro
