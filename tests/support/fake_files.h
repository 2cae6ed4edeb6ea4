#pragma once

#include "platform/files.h"
#include "support/temporary_folder.h"

#include <set>

namespace veltaro::testing {

using test::TemporaryFolder;

// Files on the real file system, with a caches directory of the test's choosing and paths
// whose removal fails.
class FakeFiles : public Files {
  public:
    std::optional<std::filesystem::path> cachesDirectory;
    std::set<std::filesystem::path> undeletable;

    std::optional<std::filesystem::path> userCachesDirectory() override { return cachesDirectory; }
    Result<std::vector<std::filesystem::path>>
    contents(const std::filesystem::path& folder) override;
    bool remove(const std::filesystem::path& path) override;
};

} // namespace veltaro::testing
