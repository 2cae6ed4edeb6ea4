/*
 * Lists and deletes real files, reporting file system errors through return values.
 */
#include "support/fake_files.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace veltaro::testing {

Result<std::vector<std::filesystem::path>>
FakeFiles::contents(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path());
    }
    // A failed increment also ends the loop, so the error is checked here and a partial listing is
    // never returned.
    if (error) {
        return PlatformError{error.message()};
    }
    return entries;
}

bool FakeFiles::remove(const std::filesystem::path& path) {
    if (undeletable.count(path)) {
        return false;
    }
    // remove_all deletes a symbolic link itself, never what it points to.
    std::error_code error;
    // A path that does not exist sets no error, so removing it counts as success.
    std::filesystem::remove_all(path, error);
    return !error;
}

} // namespace veltaro::testing
