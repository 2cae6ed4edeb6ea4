/*
 * Runs LocalFiles against real temporary folders: listing, removal, the launch clean-up through
 * removeLibraryCache, and the choice of the caches directory. The tests build files and links,
 * call the adapter, then look at the disk through std::filesystem, so a wrong effect shows even
 * when the returned value is right. Links are the recurring theme: a link is removed as an entry
 * of its own, while a folder reached through one is neither listed nor emptied. The clean-up tests
 * and the XDG test depend on the process environment, which the latter changes and puts back.
 */
#include "app/library_cache.h"
#include "platform/common/local_files.h"
#include "support/temporary_folder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
    std::ofstream(file) << "data";
}

class LocalFilesInAFolder : public testing::Test {
  protected:
    fs::path at(const char* name) const { return folder_.path() / name; }

    test::TemporaryFolder folder_;
    LocalFiles files_;
};

TEST_F(LocalFilesInAFolder, ListsTheEntriesAndFailsForAMissingFolderOrAFile) {
    touch(at("a"));
    fs::create_directory(at(".corpus-b"));
    // The target does not exist, so a listing that followed links to test for existence would lose
    // this entry.
    fs::create_symlink(at("nowhere"), at("dangling"));
    auto listed = files_.contents(folder_.path());
    ASSERT_TRUE(listed.ok());
    // Directory iteration has no defined order, so the result is sorted before it is compared. The
    // expected list is in path order, where the leading dot comes before the letters.
    std::sort(listed.value().begin(), listed.value().end());
    EXPECT_EQ(listed.value(), (std::vector<fs::path>{at(".corpus-b"), at("a"), at("dangling")}));

    EXPECT_FALSE(files_.contents(at("missing")).ok());
    EXPECT_FALSE(files_.contents(at("a")).ok());
    EXPECT_NE(files_.contents(at("missing")).error().message.find("missing"), std::string::npos);
}

TEST_F(LocalFilesInAFolder, RemovesALinkNeverWhatItPointsTo) {
    fs::create_directories(at("kept/inner"));
    touch(at("kept/inner/file"));
    touch(at("kept-file"));
    fs::create_directory_symlink(at("kept"), at("link-to-folder"));
    fs::create_symlink(at("kept-file"), at("link-to-file"));
    fs::create_directory(at("folder"));
    // This link sits inside a folder that is itself removed. The recursive removal must unlink it
    // without descending, or kept/inner/file would be gone at the end.
    fs::create_directory_symlink(at("kept"), at("folder/link-inside"));

    for (const char* link : {"link-to-folder", "link-to-file", "folder"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(files_.remove(at(link)));
        // symlink_status does not follow the link. A plain exists would also be false for a
        // leftover link whose target is gone, and so hide a failed removal.
        EXPECT_FALSE(fs::exists(fs::symlink_status(at(link))));
    }
    EXPECT_TRUE(fs::exists(at("kept/inner/file")));
    EXPECT_TRUE(fs::exists(at("kept-file")));
}

TEST_F(LocalFilesInAFolder, AFolderThatIsALinkIsNeitherListedNorEntered) {
    fs::create_directories(at("elsewhere/inner"));
    touch(at("elsewhere/corpus-1"));
    touch(at("elsewhere/inner/corpus-2"));
    fs::create_directory_symlink(at("elsewhere"), at("link"));
    fs::create_directory(at("real"));
    // Here the outer folder is real and only a component further down is a link, so checking just
    // the first folder of a path is not enough.
    fs::create_directory_symlink(at("elsewhere/inner"), at("real/inner-link"));

    EXPECT_FALSE(files_.contents(at("link")).ok());
    // The link is now in the middle of the path, not its last component: removing through it would
    // delete a file that lives elsewhere, so the call has to fail.
    EXPECT_FALSE(files_.remove(at("link/corpus-1")));
    EXPECT_FALSE(files_.remove(at("real/inner-link/corpus-2")));
    EXPECT_TRUE(fs::exists(at("elsewhere/corpus-1")));
    EXPECT_TRUE(fs::exists(at("elsewhere/inner/corpus-2")));
}

// The launch clean-up as it runs at start: the caches folder is the session's
// $XDG_CACHE_HOME/org.veltaro.Veltaro.
class LibraryCacheOnDisk : public testing::Test {
  protected:
    fs::path caches() const { return fs::path(getenv("XDG_CACHE_HOME")); }
    fs::path folder() const { return caches() / applicationID; }

    test::TemporaryFolder elsewhere_;
    LocalFiles files_;
};

TEST_F(LibraryCacheOnDisk, ACachesFolderThatIsALinkIsLeftAloneWithWhatItPointsTo) {
    touch(elsewhere_.path() / "corpus-precious");
    touch(elsewhere_.path() / ".corpus-precious");
    fs::create_directories(caches());
    // The application's own folder is the link here, with matching names behind it, one of them
    // hidden. In the next test the link is one level higher, and there the clean-up goes ahead.
    fs::create_directory_symlink(elsewhere_.path(), folder());
    removeLibraryCache(files_);
    EXPECT_TRUE(fs::exists(elsewhere_.path() / "corpus-precious"));
    EXPECT_TRUE(fs::exists(elsewhere_.path() / ".corpus-precious"));
    EXPECT_TRUE(fs::is_symlink(folder()));
}

TEST_F(LibraryCacheOnDisk, UnderACachesDirectoryTheUserLinkedElsewhereItCleansAsUsual) {
    const fs::path real = elsewhere_.path() / "cache";
    fs::create_directories(real / applicationID);
    touch(real / applicationID / "corpus-old");
    // A link cannot be created over an existing path, so whatever stands at the caches path goes
    // first. remove_all accepts a path that does not exist.
    fs::remove_all(caches());
    fs::create_directory_symlink(real, caches());
    removeLibraryCache(files_);
    EXPECT_FALSE(fs::exists(real / applicationID));
    EXPECT_TRUE(fs::exists(real));
}

TEST_F(LocalFilesInAFolder, RemovesFilesFoldersWithContentsAndDanglingLinks) {
    touch(at("file"));
    fs::create_directories(at("corpus-x/a/b"));
    touch(at("corpus-x/a/b/c"));
    fs::create_symlink(at("nowhere"), at("dangling"));
    for (const char* name : {"file", "corpus-x", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files_.remove(at(name)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(at(name))));
    }
    EXPECT_FALSE(files_.remove(at("missing")));
}

TEST_F(LocalFilesInAFolder, AFolderThatCannotBeEmptiedReportsFailure) {
    // Permission bits do not hold root back, so the removal below would succeed and the test would
    // say nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may delete in a read-only folder";
    fs::create_directories(at("locked/inner"));
    touch(at("locked/inner/file"));
    // Deleting a file needs write permission on the folder that holds it, so taking it from inner
    // keeps the file in place and makes the removal of locked fail part way.
    fs::permissions(at("locked/inner"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files_.remove(at("locked")));
    EXPECT_TRUE(fs::exists(at("locked/inner/file")));
    // Gives the write permission back so that the tree can be deleted afterwards.
    fs::permissions(at("locked/inner"), fs::perms::owner_all);
}

TEST(LocalFiles, TheCachesDirectoryFollowsXdgRules) {
    struct Case {
        const char* cacheHome; // nullptr: unset
        const char* home;
        std::optional<fs::path> expected;
    };
    // A value counts only when it is an absolute path. With "relative/cache" and "/home/u" the
    // answer falls back to /home/u/.cache; with no cache home and a relative home there is none.
    const Case cases[] = {
        {"/var/cache/user", "/home/u", fs::path("/var/cache/user")},
        {nullptr, "/home/u", fs::path("/home/u/.cache")},
        {"", "/home/u", fs::path("/home/u/.cache")},
        {"relative/cache", "/home/u", fs::path("/home/u/.cache")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    const auto restore = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    // Copied into strings because the pointer getenv returns may no longer be valid after the
    // setenv calls in the loop.
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const std::optional<std::string> savedCache =
        getenv("XDG_CACHE_HOME") ? std::optional<std::string>(getenv("XDG_CACHE_HOME"))
                                 : std::nullopt;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cacheHome ? c.cacheHome : "(unset)") << " "
                                        << (c.home ? c.home : "(unset)"));
        restore("XDG_CACHE_HOME", c.cacheHome);
        restore("HOME", c.home);
        EXPECT_EQ(LocalFiles().userCachesDirectory(), c.expected);
    }
    // A failed EXPECT does not leave the test, so this is reached after a wrong row too. An
    // XDG_CACHE_HOME that was unset becomes unset again, not empty.
    restore("HOME", savedHome.c_str());
    restore("XDG_CACHE_HOME", savedCache ? savedCache->c_str() : nullptr);
}

} // namespace
} // namespace veltaro
