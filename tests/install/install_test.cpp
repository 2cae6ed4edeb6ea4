// What `cmake --install` and the Debian package give a user, checked on the real files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct Output {
    // Stays -1 when the command could not be started or did not exit normally, so it can't be
    // mistaken for an exit status.
    int status = -1;
    std::string text;
};

// Makes the word a single shell argument. Within single quotes the shell takes everything
// literally except the quote itself, which is written by closing, escaping and reopening: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string result = "'";
    for (const char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// Runs a shell command and gives its exit status and standard output.
Output runShell(const std::string& command) {
    Output output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    // Reads up to the end of the output before pclose, so a command that writes more than a pipe
    // holds can finish. Standard error is not captured unless the command redirects it with 2>&1.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.text.append(buffer, n);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code. For a pipeline the shell reports the last
    // command's status.
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

fs::path temporaryFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // name. An empty path reports failure.
    std::string pattern = (fs::temp_directory_path() / "veltaro-install-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

struct InstalledFile {
    std::string path; // relative to the prefix
    bool executable;  // a program anyone may run
};

// The one list that both the installed tree and the Debian package are compared with. Both
// comparisons are exact, so a newly installed file needs an entry here, and a removed one must
// leave it.
const std::vector<InstalledFile>& installedFiles() {
    static const std::vector<InstalledFile> files = {
        {VELTARO_BINDIR "/veltaro", true},
        {VELTARO_BINDIR "/veltaro-lookup", true},
        {VELTARO_PREVIEW_DIR "/libveltaro_preview.so", false},
        {VELTARO_DATADIR "/applications/org.veltaro.Veltaro.desktop", false},
        {VELTARO_DATADIR "/icons/hicolor/scalable/apps/org.veltaro.Veltaro.svg", false},
        {VELTARO_MANDIR "/man1/veltaro-lookup.1", false},
        {VELTARO_DATADIR "/doc/veltaro/copyright", false},
    };
    return files;
}

// A set, so the order in which a directory walk or tar names the files does not matter.
std::set<std::string> installedPaths() {
    std::set<std::string> paths;
    for (const auto& file : installedFiles()) {
        paths.insert(file.path);
    }
    return paths;
}

// The value of a key in the main group of a desktop entry, empty when absent.
std::string desktopEntryValue(const fs::path& entry, const std::string& key) {
    // The pattern is anchored, so "Exec" matches neither "TryExec=" nor a localised "Exec[ar]=".
    // The key becomes part of a regular expression and is not escaped.
    const Output output = runShell("sed -n 's/^" + key + "=//p' " + quoted(entry.string()));
    std::string value = output.text;
    // Keeps the first match when later groups repeat the key. Without any output there is no
    // newline to find, and the value stays empty.
    value.erase(std::find(value.begin(), value.end(), '\n'), value.end());
    return value;
}

// Installs once for the whole suite into a temporary prefix. The tests share that tree and must
// only read it, or they would depend on their order.
class InstalledTree : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = temporaryFolder();
        // The result is kept rather than checked here; SetUp then fails each test with the
        // installer's own messages.
        install_ = runShell(quoted(VELTARO_CMAKE) + " --install " + quoted(VELTARO_BUILD_DIR) +
                            " --prefix " + quoted(prefix().string()) + " 2>&1");
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }
    void SetUp() override {
        ASSERT_FALSE(folder_.empty()) << "no temporary folder";
        ASSERT_EQ(install_.status, 0) << install_.text;
    }

    // Below the temporary folder, so removing that folder takes the whole installation with it.
    static fs::path prefix() { return folder_ / "prefix"; }

    static inline fs::path folder_;
    static inline Output install_;
};

TEST_F(InstalledTree, HoldsExactlyTheProgramsPluginEntryIconManPageAndCopyright) {
    std::set<std::string> found;
    // Directories are left out, so an empty one would go unnoticed, while an unexpected file fails
    // the comparison just as a missing one does.
    for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
        if (!entry.is_directory()) {
            found.insert(fs::relative(entry.path(), prefix()).string());
        }
    }
    EXPECT_EQ(found, installedPaths());

    for (const auto& file : installedFiles()) {
        SCOPED_TRACE(file.path);
        // The bits for others count, since the files are usually installed by root and used by
        // someone else.
        const auto permissions = fs::status(prefix() / file.path).permissions();
        EXPECT_NE(permissions & fs::perms::others_read, fs::perms::none);
        if (file.executable) {
            EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
        }
    }
}

TEST_F(InstalledTree, PreviewPluginIsWhereTheProgramLooksForIt) {
    // The / operator drops its left side when the right side is absolute, so the directory macros
    // must be relative for the checks to stay inside the prefix.
    const fs::path programs = prefix() / VELTARO_BINDIR;
    EXPECT_TRUE(
        fs::is_regular_file(programs / VELTARO_PREVIEW_FROM_PROGRAMS / "libveltaro_preview.so"));
}

TEST_F(InstalledTree, LookupRunsFromThePrefix) {
    const std::string lookup = quoted((prefix() / VELTARO_BINDIR / "veltaro-lookup").string());
    // Run from / so that nothing is found by way of the current directory. The citation arrives as
    // two arguments, "Quran" and "2:255", and comes back as one, with a tab before its address.
    const Output found = runShell("cd / && " + lookup + " Quran 2:255");
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.text, "Quran 2:255\thttps://quran.com/2/255\n");

    const Output version = runShell(lookup + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.text, HasSubstr(VELTARO_VERSION));
}

TEST_F(InstalledTree, DesktopEntryIsValidAndNamesTheInstalledProgramAndIcon) {
    const fs::path entry = prefix() / VELTARO_DATADIR / "applications/org.veltaro.Veltaro.desktop";
    // Standard error is merged in and the text must be empty, so a mere warning fails the test
    // even with exit status 0.
    const Output validation = runShell("desktop-file-validate " + quoted(entry.string()) + " 2>&1");
    EXPECT_EQ(validation.status, 0);
    EXPECT_THAT(validation.text, IsEmpty());

    // By its absolute path, which is how KWin knows the program that the entry grants its
    // screenshots.
    EXPECT_EQ(desktopEntryValue(entry, "Exec"), (prefix() / VELTARO_BINDIR / "veltaro").string());
    // The whole value has to be a file's path, so arguments or a field code such as %U after the
    // program would fail here.
    EXPECT_TRUE(fs::is_regular_file(desktopEntryValue(entry, "Exec")));
    EXPECT_EQ(desktopEntryValue(entry, "X-KDE-DBUS-Restricted-Interfaces"),
              "org.kde.KWin.ScreenShot2");
    // The entry names the icon without folder or extension, as icon themes expect; both are added
    // to find the file.
    EXPECT_TRUE(fs::is_regular_file(prefix() / VELTARO_DATADIR / "icons/hicolor/scalable/apps" /
                                    (desktopEntryValue(entry, "Icon") + ".svg")));
    EXPECT_EQ(desktopEntryValue(entry, "NoDisplay"), "false");
}

// Terminals in the C locale have ASCII glyphs only; every character of the page needs one.
TEST_F(InstalledTree, ManPageRendersWithoutWarnings) {
    const std::string page = quoted((prefix() / VELTARO_MANDIR / "man1/veltaro-lookup.1").string());
    // With -z groff formats the page but prints nothing, which leaves only the warnings in the
    // text.
    const Output groffWarnings = runShell("groff -man -ww -z " + page + " 2>&1");
    EXPECT_EQ(groffWarnings.status, 0);
    EXPECT_THAT(groffWarnings.text, IsEmpty());

    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        // MANWIDTH fixes the line width, so the result does not depend on the terminal the test
        // runs in.
        const std::string man =
            "LC_ALL=" + std::string(locale) + " MANWIDTH=80 man --warnings -l " + page;
        // The order of the redirections matters: standard error goes to the pipe first, then
        // standard output is discarded. The other way round, both would be discarded.
        const Output warnings = runShell(man + " 2>&1 >/dev/null");
        EXPECT_EQ(warnings.status, 0);
        EXPECT_THAT(warnings.text, IsEmpty());

        const Output rendered = runShell(man + " 2>/dev/null");
        for (const char* section : {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES"}) {
            EXPECT_THAT(rendered.text, HasSubstr(section));
        }
        EXPECT_THAT(rendered.text, HasSubstr("Veltaro " VELTARO_VERSION));
    }
}

// Builds the package once for the suite from the existing build directory; the tests read it with
// dpkg-deb and never install it.
class DebianPackage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = temporaryFolder();
        cpack_ = runShell(quoted(VELTARO_CPACK) + " -G DEB -B " + quoted(folder_.string()) +
                          " --config " + quoted(VELTARO_BUILD_DIR "/CPackConfig.cmake") + " 2>&1");
        // CPack may leave its working files in the folder as well, so the package is picked out by
        // its extension.
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().extension() == ".deb") {
                package_ = entry.path();
            }
        }
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }
    void SetUp() override {
        ASSERT_EQ(cpack_.status, 0) << cpack_.text;
        ASSERT_FALSE(package_.empty()) << cpack_.text;
    }

    // The text keeps dpkg-deb's trailing newline.
    static std::string field(const std::string& name) {
        return runShell("dpkg-deb -f " + quoted(package_.string()) + " " + name).text;
    }

    static inline fs::path folder_;
    static inline fs::path package_;
    static inline Output cpack_;
};

TEST_F(DebianPackage, IsNamedByVersionAndArchitecture) {
    std::string architecture = runShell("dpkg --print-architecture").text;
    // For "amd64\n" the last other character is at 4, so erasing starts at 5. With empty output
    // npos + 1 wraps to 0, which is valid too.
    architecture.erase(architecture.find_last_not_of('\n') + 1);
    EXPECT_EQ(package_.filename().string(), "veltaro_" VELTARO_VERSION "_" + architecture + ".deb");
}

// Sonames in package names change between releases; the library each stands for does not.
TEST_F(DebianPackage, DependsOnTheLinkedLibrariesAndWhatIsLoadedAtRunTime) {
    std::set<std::string> depends;
    // An item such as "libx11-6 (>= 2:1.6)" is cut down to its first word, the name. Of
    // alternatives written "a | b" only the first counts.
    std::istringstream list(field("Depends"));
    for (std::string item; std::getline(list, item, ',');) {
        std::istringstream words(item);
        std::string name;
        words >> name;
        depends.insert(name);
    }
    // GLib's GIO carries the AT-SPI calls: the bus is spoken to over D-Bus directly.
    const std::vector<std::string> required = {
        "libqt6widgets6",
        "libqt6webenginequick6",
        "qml6-module-qtwebengine",
        "qml6-module-qtquick",
        "qml6-module-qtqml-workerscript",
        "libicu[0-9]+",
        "libtesseract[0-9]+",
        "libglib2\\.0-0",
        "libx11-6",
        "libxtst6",
        "libxi6",
        "libxfixes3",
        "libqt6svg6",
        "tesseract-ocr-eng",
        "tesseract-ocr-ara",
        "tesseract-ocr-script-arab",
        "at-spi2-core",
    };
    for (const auto& pattern : required) {
        // regex_match needs the whole name to fit, so "libicu[0-9]+" accepts libicu74 but not
        // libicu-dev. Dependencies beyond the list are allowed.
        const std::regex expression(pattern);
        EXPECT_TRUE(std::any_of(
            depends.begin(), depends.end(),
            [&](const std::string& name) { return std::regex_match(name, expression); }))
            << pattern << " missing from Depends: " << field("Depends");
    }
}

TEST_F(DebianPackage, InstallsTheTreeUnderUsrAndNothingElse) {
    const Output contents =
        runShell("dpkg-deb --fsys-tarfile " + quoted(package_.string()) + " | tar -t");
    ASSERT_EQ(contents.status, 0);
    std::set<std::string> files;
    std::istringstream lines(contents.text);
    for (std::string line; std::getline(lines, line);) {
        // The archive's root entry "./" is the one path allowed outside ./usr/.
        EXPECT_TRUE(line == "./" || line.starts_with("./usr/")) << line;
        // tar marks directories with a trailing slash. The files lose their "./usr/", so
        // "./usr/bin/veltaro" becomes "bin/veltaro", comparable with the paths relative to the
        // prefix.
        if (!line.ends_with("/")) {
            files.insert(line.substr(std::string("./usr/").size()));
        }
    }
    EXPECT_EQ(files, installedPaths());
}

// Debian's machine-readable format: a header, a paragraph for every file, and the text of
// every licence named.
TEST_F(DebianPackage, HasACopyrightFileInDebiansFormat) {
    const Output copyright = runShell("dpkg-deb --fsys-tarfile " + quoted(package_.string()) +
                                      " | tar -xO ./usr/share/doc/veltaro/copyright");
    ASSERT_EQ(copyright.status, 0);
    // Starts with one paragraph, so back() is valid from the first line on. Repeated blank lines
    // add empty paragraphs, which the loop below skips for want of a License.
    std::vector<std::map<std::string, std::string>> paragraphs(1);
    std::string field;
    std::istringstream lines(copyright.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            paragraphs.emplace_back();
        } else if (line.front() == ' ') {
            // A continuation line belongs to the field read last. It is joined with a newline,
            // which later tells a licence's text from its bare name.
            paragraphs.back()[field] += "\n" + line.substr(1);
        } else {
            const auto colon = line.find(':');
            ASSERT_NE(colon, std::string::npos) << line;
            field = line.substr(0, colon);
            // Skips the colon and one space if there is one: in "License: MIT" the colon is at 7
            // and the value starts at 9. For a bare "License:" the index equals the length, where
            // a string yields a null character, and the value is empty.
            paragraphs.back()[field] = line.substr(colon + 1 + (line[colon + 1] == ' '));
        }
    }
    EXPECT_EQ(paragraphs.front()["Format"],
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    std::set<std::string> named;
    std::set<std::string> texts;
    bool everyFile = false;
    for (auto& paragraph : paragraphs) {
        if (!paragraph.count("License")) {
            continue;
        }
        const std::string license = paragraph["License"];
        // The first line is the licence's short name. Without a newline find gives npos, and
        // substr takes the whole value.
        const std::string name = license.substr(0, license.find('\n'));
        if (paragraph.count("Files")) {
            EXPECT_FALSE(paragraph["Copyright"].empty()) << paragraph["Files"];
            everyFile = everyFile || paragraph["Files"] == "*";
            named.insert(name);
        }
        // More than one line means that the text is included, whether in a paragraph of its own or
        // next to Files.
        if (license.find('\n') != std::string::npos) {
            texts.insert(name);
        }
    }
    EXPECT_TRUE(everyFile);
    for (const auto& name : named) {
        EXPECT_TRUE(texts.count(name)) << "no text for the licence " << name;
    }
}

// With maintainer scripts, dpkg keeps a removed package on record until it is purged.
TEST_F(DebianPackage, HasNoMaintainerScripts) {
    // Maintainer scripts are members of the control archive, not of the file tree, so that archive
    // is the one listed.
    const Output control =
        runShell("dpkg-deb --ctrl-tarfile " + quoted(package_.string()) + " | tar -t");
    ASSERT_EQ(control.status, 0);
    EXPECT_THAT(control.text, Not(ContainsRegex("(pre|post)(inst|rm)")));
}

} // namespace
