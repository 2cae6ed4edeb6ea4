// Runs the built veltaro-lookup as a user would.

#include <cstdio>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace veltaro {
namespace {

struct Run {
    std::string out;
    std::string err;
    int status;
};

std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

Run lookup(std::vector<std::string> args, const std::string& input = "") {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(in), 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    args.insert(args.begin(), VELTARO_LOOKUP_PATH);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::fclose(in);
    return {contents(out), contents(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

const std::string quran2255 = "Quran 2:255\thttps://quran.com/2/255\n";
const std::string bukhari1 = "Sahih al-Bukhari 1\thttps://sunnah.com/bukhari:1\n";
const std::string enterReference = "Enter a reference such as Quran 2:255 or Bukhari 1. Veltaro "
                                   "looks up citations, not quotes.";
const std::string bukhari1Json = "{\"references\":[{\"collection\":\"bukhari\",\"number\":\"1\","
                                 "\"title\":\"Sahih al-Bukhari 1\",\"url\":"
                                 "\"https://sunnah.com/bukhari:1\"}]}\n";

TEST(LookupCli, LooksUpTextsAndSetsTheExitStatus) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        int status;
    };
    const Case cases[] = {
        {{"Quran", "2:255"}, "", quran2255, 0},
        {{"Quran 2:255"}, "ignored", quran2255, 0},
        {{"Bukhari", "1,", "Quran", "2:255"}, "", bukhari1 + quran2255, 0},
        {{"--", "Bukhari", "1"}, "", bukhari1, 0},
        {{"Bukhari", "1", "--json"}, "", bukhari1Json, 0},
        {{"hello"}, "", enterReference + "\n", 1},
        {{""}, "", enterReference + "\n", 1},
        {{"--source", "screen", "hello"},
         "",
         "Point at a reference such as Quran 2:255 or Bukhari 1.\n",
         1},
        {{"--source=selection", "hello"}, "", enterReference + "\n", 1},
        {{}, "Quran 2:255\n", quran2255, 0},
        {{}, "Bukhari 1\r\nQuran 2:255\r\n", bukhari1 + quran2255, 0},
        {{}, "", enterReference + "\n", 1},
        {{"--json"},
         "Bukhari 0\n",
         "{\"invalid\":\"Enter a positive hadith number with its "
         "collection.\"}\n",
         1},
        {{"--lines"}, "", "", 0},
        {{"--lines", "--json"},
         "Bukhari 1\r\nhello\n\nBukhari 1",
         bukhari1Json + "{\"invalid\":\"" + enterReference + "\"}\n{\"invalid\":\"" +
             enterReference + "\"}\n" + bukhari1Json,
         1},
        {{"--lines"}, "Bukhari 1\nQuran 2:255", bukhari1 + quran2255, 0},
    };
    for (const auto& c : cases) {
        const auto run = lookup(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, "") << testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
    }
}

TEST(LookupCli, InvalidUtf8IsReportedWithItsLineAndByteOffset) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string where;
    };
    const Case cases[] = {
        {{"Quran", "2:255\xFF"}, "", "", "line 1, byte offset 11"},
        {{}, "Quran 2:255\nBukhari\xC3(\n", "", "line 2, byte offset 7"},
        {{"--lines"},
         "Quran 2:255\nok\nbad \xE2\x82\nBukhari 1\n",
         quran2255 + enterReference + "\n" + bukhari1,
         "line 3, byte offset 4"},
    };
    for (const auto& c : cases) {
        const auto run = lookup(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << c.where;
        EXPECT_EQ(run.err, "veltaro-lookup: " + c.where + ": not valid UTF-8\n");
        EXPECT_EQ(run.status, 2) << c.where;
    }
}

TEST(LookupCli, UsageErrorsGoToStandardError) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--source", "clipboard", "x"}, {"--bogus"}, {"--lines", "Quran 2:255"}}) {
        const auto run = lookup(args);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--help"), std::string::npos);
        EXPECT_EQ(run.status, 2);
    }
}

TEST(LookupCli, HelpAndVersion) {
    const auto help = lookup({"--help"});
    EXPECT_EQ(help.out.rfind("Usage: veltaro-lookup", 0), 0u);
    EXPECT_EQ(help.status, 0);
    const auto version = lookup({"--version"});
    EXPECT_EQ(version.out.rfind("veltaro-lookup ", 0), 0u);
    EXPECT_EQ(version.status, 0);
}

} // namespace
} // namespace veltaro
