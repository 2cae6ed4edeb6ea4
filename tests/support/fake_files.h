#pragma once

#include "platform/files.h"

#include <set>

namespace veltaro::testing {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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
