#pragma once

#include "platform/files.h"

namespace veltaro {

// The local file system; safe on any thread. Below the user's caches directory no symbolic
// link is ever followed: a folder that is a link is neither listed nor entered, and what lies
// in a folder is removed through the folder itself, so a link put in place of it meanwhile
// leads nowhere.
class LocalFiles : public Files {
  public:
    // $XDG_CACHE_HOME when it is an absolute path, otherwise ~/.cache; with the links the
    // user set up on the way resolved.
    std::optional<std::filesystem::path> userCachesDirectory() override;
    Result<std::vector<std::filesystem::path>>
    contents(const std::filesystem::path& folder) override;
    bool remove(const std::filesystem::path& path) override;
};

} // namespace veltaro
