#pragma once

#include "platform/files.h"

namespace veltaro {

// The local file system through std::filesystem; safe on any thread.
class LocalFiles : public Files {
  public:
    // $XDG_CACHE_HOME when it is an absolute path, otherwise ~/.cache.
    std::optional<std::filesystem::path> userCachesDirectory() override;
    Result<std::vector<std::filesystem::path>>
    contents(const std::filesystem::path& folder) override;
    bool remove(const std::filesystem::path& path) override;
};

} // namespace veltaro
