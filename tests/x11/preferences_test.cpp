/*
 * Checks QtPreferences on a real file and the site addresses that are read from it. Each test
 * writes through one object or by hand, then reads through a new object or from the raw file, so
 * the values must have gone through the disk. A path that is no regular file must neither block
 * the start nor be changed. The last tests follow a site preference from its validation, through
 * the message for an ignored value, to the addresses that references build; the sites in force are
 * shared by the whole process.
 */
#include "app/site_preferences.h"
#include "core/reference.h"
#include "platform/common/qt_preferences.h"
#include "support/temporary_folder.h"

#include <QFile>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace veltaro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so a search in the result simply finds
// nothing.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class QtPreferencesInAConfigHome : public testing::Test {
  protected:
    void SetUp() override {
        file_ = QString::fromStdString((folder_.path() / "prefs.conf").string());
    }

    // Replaces the whole file. The tests call it before they build the QtPreferences that is to
    // read the text.
    void write(const std::string& text) { std::ofstream(folder_.path() / "prefs.conf") << text; }

    test::TemporaryFolder folder_;
    QString file_;
};

TEST_F(QtPreferencesInAConfigHome, MissingKeysReadAsNoneAndFalse) {
    QtPreferences preferences(file_);
    EXPECT_EQ(preferences.string("globalShortcut"), std::nullopt);
    EXPECT_FALSE(preferences.boolean("hasOpened"));
}

TEST_F(QtPreferencesInAConfigHome, ValuesSurviveARelaunch) {
    {
        // The inner scope destroys this object before the next one is built, so the values below
        // come from the file.
        QtPreferences preferences(file_);
        preferences.setString("globalShortcut", "controlShift");
        preferences.setBool("hasOpened", true);
        preferences.setBool("captureRequested", false);
        preferences.setString("empty", "");
        // Commas, semicolons and quotes have a meaning of their own in an INI file, so this value
        // survives only if it is escaped on writing.
        preferences.setString("withComma", "a, b = c; \"quoted\" ق");
    }
    QtPreferences relaunched(file_);
    EXPECT_EQ(relaunched.string("globalShortcut"), "controlShift");
    EXPECT_TRUE(relaunched.boolean("hasOpened"));
    EXPECT_FALSE(relaunched.boolean("captureRequested"));
    // A stored empty string stays distinct from a missing key, which reads as no value.
    EXPECT_EQ(relaunched.string("empty"), "");
    EXPECT_EQ(relaunched.string("withComma"), "a, b = c; \"quoted\" ق");
}

TEST_F(QtPreferencesInAConfigHome, AWriteIsOnDiskAtOnce) {
    QtPreferences preferences(file_);
    preferences.setBool("hasOpened", true);
    // The object is still alive here, so the write cannot have waited for its destructor.
    EXPECT_NE(contentsOf(folder_.path() / "prefs.conf").find("hasOpened=true"), std::string::npos);
}

TEST_F(QtPreferencesInAConfigHome, HandWrittenValuesReadStrictly) {
    write("[General]\n"
          "t1=true\nt2=TRUE\nt3=1\n"
          "f1=false\nf2=no\nf3=yes\nf4=0\nf5=\n"
          "list=a, b\n"
          "quoted=\"a, b\"\n");
    QtPreferences preferences(file_);
    for (const char* key : {"t1", "t2", "t3"})
        EXPECT_TRUE(preferences.boolean(key)) << key;
    // Only the forms that mean true count; anything else is false, as a missing key is.
    for (const char* key : {"f1", "f2", "f3", "f4", "f5", "list"})
        EXPECT_FALSE(preferences.boolean(key)) << key;
    // An unquoted comma makes the value a list, which is not taken as a string; the quoted form of
    // the same text is.
    EXPECT_EQ(preferences.string("list"), std::nullopt);
    EXPECT_EQ(preferences.string("quoted"), "a, b");
}

TEST_F(QtPreferencesInAConfigHome, AWriteKeepsTheKeysItDoesNotKnow) {
    write("[General]\nquranSite=http://localhost:8080\n\n[Other]\nsize=3\n");
    // The temporary is destroyed at the end of this statement, so the write is complete before the
    // file is read again.
    QtPreferences(file_).setBool("hasOpened", true);
    QtPreferences relaunched(file_);
    EXPECT_EQ(relaunched.string("quranSite"), "http://localhost:8080");
    // Keys outside the General section carry the section's name as a prefix.
    EXPECT_EQ(relaunched.string("Other/size"), "3");
    EXPECT_TRUE(relaunched.boolean("hasOpened"));
}

TEST_F(QtPreferencesInAConfigHome, AnythingButARegularFileIsLeftAloneAndDefaultsApply) {
    const fs::path path = folder_.path() / "prefs.conf";
    // Opening a fifo for reading blocks until a writer comes, so a careless start would hang on
    // the first case. The folder cannot be opened as a file at all.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"folder", [&] { fs::create_directory(path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        // Remembered so that the end of the round can show that the writes did not replace the
        // fifo or the folder by a file.
        const auto type = fs::status(path).type();
        // Capturing starts before the thread does, because the message is printed while the object
        // is being built.
        testing::internal::CaptureStderr();
        // Built on a thread of its own, so that a start that hangs fails the test instead.
        std::promise<std::unique_ptr<QtPreferences>> made;
        std::thread building([&] { made.set_value(std::make_unique<QtPreferences>(file_)); });
        auto built = made.get_future();
        const bool returned = built.wait_for(5s) == std::future_status::ready;
        // Without this the join below would wait forever on a blocked thread. O_NONBLOCK keeps the
        // helper itself from blocking when no reader is waiting.
        if (!returned) {
            // A writer that comes and goes lets the blocked open return.
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
        }
        building.join();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(returned);
        auto preferences = built.get();
        EXPECT_EQ(said, "veltaro: the preferences path " + path.string() +
                            " is not a regular file: it is left alone, and Veltaro runs with the "
                            "default preferences until it quits\n");
        EXPECT_FALSE(preferences->boolean("hasOpened"));
        preferences->setBool("hasOpened", true);
        preferences->setString("globalShortcut", "controlShift");
        // The values are kept in memory for this run, so the preferences still work although
        // nothing reaches the disk.
        EXPECT_TRUE(preferences->boolean("hasOpened"));
        EXPECT_EQ(preferences->string("globalShortcut"), "controlShift");
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        // Frees the path, since the next round creates something else under the same name.
        fs::remove(path);
    }
}

TEST(QtPreferences, LivesUnderTheXdgConfigHome) {
    // The session gives the test a fresh XDG_CONFIG_HOME.
    QtPreferences().setBool("hasOpened", true);
    EXPECT_TRUE(fs::exists(fs::path(getenv("XDG_CONFIG_HOME")) / "Veltaro" / "Veltaro.conf"));
}

TEST_F(QtPreferencesInAConfigHome, SiteAddressesAreTakenOnlyWhenTheyAreHttpOrHttps) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // An accepted address is kept exactly as written, including its upper-case letters. Another
    // scheme, a missing host, a query, a space or a backslash sends the link to the default site.
    const Case cases[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
        {"https://mirror.example/quran", "https://mirror.example/quran"},
        {"HTTPS://Mirror.Example", "HTTPS://Mirror.Example"},
        {"ftp://mirror.example", "https://quran.com"},
        {"file:///etc/passwd", "https://quran.com"},
        {"javascript:alert(1)", "https://quran.com"},
        {"mirror.example", "https://quran.com"},
        {"https://", "https://quran.com"},
        {"https:///path", "https://quran.com"},
        {"https://mirror.example/?q=1", "https://quran.com"},
        {"https://mirror .example", "https://quran.com"},
        {"", "https://quran.com"},
        {"http://[::1", "https://quran.com"},
        {"http://e%0d%0aX:y", "https://quran.com"},
        {"https://mirror.example\\quran", "https://quran.com"},
    };
    QtPreferences preferences(file_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        preferences.setString("quranSite", c.value);
        const SiteChoice choice = sitesFromPreferences(preferences);
        EXPECT_EQ(choice.sites.quran.baseUrl, c.expected);
        EXPECT_EQ(choice.sites.quran.displayName, "Quran.com");
        // A bad address for one site must not affect the other.
        EXPECT_EQ(choice.sites.hadith, defaultSites().hadith);
        // The view makes this a comparison of text, not of pointers. A row whose value is also its
        // expected address was accepted and reports nothing; every other row reports exactly one
        // ignored value.
        EXPECT_EQ(choice.ignored.size(), c.value == std::string_view(c.expected) ? 0u : 1u);
    }
}

TEST_F(QtPreferencesInAConfigHome, AnIgnoredSiteIsReportedWithItsReasonOnOneLine) {
    // The file holds the characters \r and \n as escapes inside quotes, and reading turns them
    // into a real carriage return and line feed. The message must show them as \x0D\x0A, or the
    // report would break into several lines.
    write("[General]\nhadithSite=\"http://e\\r\\nX:y\"\nquranSite=http://[::1\n");
    QtPreferences preferences(file_);
    testing::internal::CaptureStderr();
    applySitePreferences(preferences);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(*currentSites(), defaultSites());
    // The quranSite line comes first although the file lists hadithSite first, so the order of the
    // reports does not follow the file.
    EXPECT_EQ(said, "veltaro: the quranSite preference \"http://[::1\" is ignored: it has an IPv6 "
                    "address without its closing bracket; links go to https://quran.com\n"
                    "veltaro: the hadithSite preference \"http://e\\x0D\\x0AX:y\" is ignored: it "
                    "has a character in its host that no host name has; links go to "
                    "https://sunnah.com\n");
}

TEST_F(QtPreferencesInAConfigHome, AppliedSitesBuildTheReferencesAddresses) {
    QtPreferences preferences(file_);
    // The trailing slash must not be doubled: the address below has a single one before bukhari:1.
    preferences.setString("hadithSite", "http://127.0.0.1:8123/");
    applySitePreferences(preferences);
    const std::string hadith = Reference{Collection::bukhari, "1"}.url();
    const std::string quran = Reference{Collection::quran, "2:255"}.url();
    // The applied sites outlive this test, so the defaults are put back before the checks. Both
    // addresses were built beforehand, while the preference was in force.
    setSites(defaultSites());
    EXPECT_EQ(hadith, "http://127.0.0.1:8123/bukhari:1");
    EXPECT_EQ(quran, "https://quran.com/2/255");
}

} // namespace
} // namespace veltaro
