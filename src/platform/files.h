#pragma once

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace veltaro {

class Files {
  public:
    virtual ~Files() = default;

    // The user's caches directory, if the desktop names one.
    virtual std::optional<std::filesystem::path> userCachesDirectory() = 0;
    // The entries of a folder; an error when it cannot be listed (for one that is missing, or
    // a symbolic link, which is never followed).
    virtual Result<std::vector<std::filesystem::path>>
    contents(const std::filesystem::path& folder) = 0;
    // Removes a file, a symbolic link (never what it points to) or a folder with its contents;
    // no link at the path, inside it or in place of the folder it is in is followed.
    virtual bool remove(const std::filesystem::path& path) = 0;
};

} // namespace veltaro
