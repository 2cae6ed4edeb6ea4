// Runs the built veltaro-lookup as a user would.

#include "file_contents.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the tool runs
// with the tests' own environment.
extern char** environ;

namespace veltaro {
namespace {

// The status is the exit status, or -1 when the tool could not be started or was ended by a
// signal.
struct Run {
    std::string out;
    std::string err;
    int status;
};

// AddressSanitizer's allocator holds on to freed memory, so peak memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested condition, because a compiler without __has_feature could not parse the call
// on the same line as the defined test.
constexpr bool memoryIsMeasurable = false;
#else
constexpr bool memoryIsMeasurable = true;
#endif
#else
constexpr bool memoryIsMeasurable = true;
#endif

// Where the tool's descriptor 1 leads: a readable file, a device on which writing fails with
// ENOSPC, or nowhere, so that writing fails with EBADF.
enum class StandardOutput { file, full, closed };

// Starts the tool with its standard input from `in`, its other output into temporary files.
pid_t spawnLookup(std::vector<std::string> args, int in, std::FILE* out, std::FILE* err,
                  StandardOutput output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (output == StandardOutput::file) {
        posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    } else if (output == StandardOutput::full) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addclose(&actions, 1);
    }
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    // The path becomes argv[0]. The vector must not change after this, because argv below points
    // into its strings.
    args.insert(args.begin(), VELTARO_LOOKUP_PATH);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno and may leave pid undefined on
    // failure, so -1 is stored for waitFor to recognise.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Finished {
    int status;
    long maxResidentKiB;
};

// wait4 reaps this one child and reports its own resource use, where getrusage would mix in
// children waited for earlier. On Linux ru_maxrss is in KiB. Death by a signal gives -1 and so
// cannot pass for an exit status.
Finished waitFor(pid_t pid) {
    int status = -1;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return {-1, 0};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// Runs the tool to its end with the whole input prepared beforehand. Since input and both outputs
// are files, neither side can block on a full pipe.
Run lookup(std::vector<std::string> args, const std::string& input = "",
           StandardOutput output = StandardOutput::file) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // Writes out the buffered input and sets the offset back to 0; the child shares that offset
    // and would otherwise start at the end.
    std::rewind(in);
    const auto finished = waitFor(spawnLookup(std::move(args), fileno(in), out, err, output));
    std::fclose(in);
    return {takeContents(out), takeContents(err), finished.status};
}

// bytesTaken counts what the pipe accepted, which includes bytes the tool left unread in the
// pipe's buffer.
struct Streamed {
    Run run;
    std::size_t bytesTaken;
    long maxResidentKiB;
};

// Feeds `head`, then `filler` over and over, then `tail` through a pipe while the tool
// reads, until `fillerBytes` of filler went in or the tool stopped reading.
Streamed lookupStreaming(std::vector<std::string> args, const std::string& head,
                         const std::string& filler, std::size_t fillerBytes,
                         const std::string& tail) {
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the child: a tool holding its own copy would never
    // see the end of its input. The duplicate made as descriptor 0 does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {{"", "", -1}, 0, 0};
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const pid_t pid = spawnLookup(std::move(args), pipeEnds[0], out, err, StandardOutput::file);
    // With the parent's read end gone, writing fails with EPIPE once the tool closes its input or
    // exits.
    close(pipeEnds[0]);
    // Ignoring the signal turns that failure into a return value instead of ending the tests. It
    // happens after the spawn because an ignored signal stays ignored in a started program.
    const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
    std::size_t taken = 0;
    const auto feed = [&](const std::string& bytes) {
        std::size_t done = 0;
        // write may take only part of the bytes, so it is repeated from where it stopped.
        while (done < bytes.size()) {
            const ssize_t written = write(pipeEnds[1], bytes.data() + done, bytes.size() - done);
            if (written <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(written);
            taken += static_cast<std::size_t>(written);
        }
        return true;
    };
    bool open = feed(head);
    for (std::size_t fed = 0; open && fed < fillerBytes; fed += filler.size()) {
        open = feed(filler);
    }
    if (open) {
        feed(tail);
    }
    // Ends the tool's input. It must come before waitFor, or a tool still reading and a test
    // waiting for it would hang together.
    close(pipeEnds[1]);
    std::signal(SIGPIPE, previousHandler);
    const auto finished = waitFor(pid);
    return {
        {takeContents(out), takeContents(err), finished.status}, taken, finished.maxResidentKiB};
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
    // Arguments are joined with spaces into one text and take precedence over standard input. With
    // --lines an empty input has no lines and gives status 0, whereas without it the empty text is
    // a failed lookup with status 1. A blank line counts as a line with its own answer, and one
    // failing line is enough for status 1.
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
    // Offsets count bytes from 0 within the line. Joined with a space, the arguments give 5 + 1 +
    // 5 = 11 bytes before the bad one. For a truncated sequence the offset is that of its first
    // byte. A whole input then yields no answer, while --lines still answers the other lines;
    // status 2 outranks the 1 that the line "ok" would cause.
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

TEST(LookupCli, StopsKeepingALineOnceItIsIllFormed) {
    if (!memoryIsMeasurable) {
        GTEST_SKIP() << "peak memory is not measurable under AddressSanitizer";
    }
    const std::string megabyte(1 << 20, 'x');
    const auto run =
        lookupStreaming({"--lines"}, "Quran 2:255\nbad \xFF", megabyte, 256 << 20, "\nBukhari 1\n");
    // The lines on both sides of the ill-formed one are answered, so the tool must read through it
    // to the next line break.
    EXPECT_EQ(run.run.out, quran2255 + bukhari1);
    EXPECT_EQ(run.run.err, "veltaro-lookup: line 2, byte offset 4: not valid UTF-8\n");
    EXPECT_EQ(run.run.status, 2);
    EXPECT_LT(run.maxResidentKiB, 64 * 1024); // of a 256 MiB line
}

TEST(LookupCli, AnIllFormedWholeInputIsAnsweredWithoutReadingOn) {
    // Like `< /dev/urandom`: the verdict is known at the bad byte, whatever follows.
    const std::string megabyte(1 << 20, 'x');
    const auto run = lookupStreaming({"--json"}, "Quran 2:255\nbad \xFF", megabyte, 256 << 20, "");
    // The valid citation on the first line gets no answer either, as the input counts as one text.
    EXPECT_EQ(run.run.out, "");
    EXPECT_EQ(run.run.err, "veltaro-lookup: line 2, byte offset 4: not valid UTF-8\n");
    EXPECT_EQ(run.run.status, 2);
    EXPECT_LT(run.bytesTaken, 16u << 20); // a piece past the bad byte and the pipe's buffer
}

TEST(LookupCli, ANumberThatTheCutSplitsIsNotLookedUp) {
    // The cut after 8000 characters keeps "Quran 2:25" of the citation.
    const std::string cutInNumber = std::string(7989, '.') + " Quran 2:255";
    // 7989 dots, a space and the ten characters of "Quran 2:25" make 8000, so the cut drops the
    // last 5. Looking up what is left would give a different verse, hence the text counts as
    // having no reference.
    const auto lines = lookup({"--lines"}, cutInNumber + "\nBukhari 1\n");
    EXPECT_EQ(lines.out, enterReference + "\n" + bukhari1);
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lookup({}, cutInNumber).out, enterReference + "\n");
}

TEST(LookupCli, TheWorkOfATextIsBoundedWhateverItsMarks) {
    std::string heavy = "e";
    for (int i = 0; i < 2000; ++i) {
        heavy += "\u0301";
    }
    // 8000 characters of 2000 marks each, 32 MB: the text ends before the first of them.
    const std::string sevenfold =
        "{\"references\":[{\"collection\":\"bukhari\",\"number\":\"7\",\"title\":\"Sahih "
        "al-Bukhari 7\",\"url\":\"https://sunnah.com/bukhari:7\"}]}\n";
    // One filler is 1 + 2000 * 2 = 4001 bytes, and all 8000 go into a single line. Bukhari 1 after
    // it shows that the tool still finds the line's end.
    const auto run = lookupStreaming({"--lines", "--json"}, "Bukhari 7 and ", heavy,
                                     8000 * heavy.size(), "\nBukhari 1\n");
    EXPECT_EQ(run.run.out, sevenfold + bukhari1Json);
    EXPECT_EQ(run.run.status, 0);
    EXPECT_LT(run.maxResidentKiB, 64 * 1024);
}

TEST(LookupCli, WriteErrorsAreReportedWithExitStatus2) {
    struct Case {
        StandardOutput output;
        int error;
    };
    const Case outputs[] = {{StandardOutput::full, ENOSPC}, {StandardOutput::closed, EBADF}};
    // The lists cover lookups by argument, by line and from whole input, a failed lookup, help,
    // version and both link outputs. The write error must replace the status the run would have
    // had, be it 0 or 1.
    const std::vector<std::vector<std::string>> argumentLists = {
        {"Quran 2:255"}, {"--lines", "--json"}, {},         {"hello"},
        {"--help"},      {"--version"},         {"--link"}, {"--link", "--json"}};
    for (const auto& c : outputs) {
        for (const auto& args : argumentLists) {
            const auto run = lookup(args, "Quran 2:255\nBukhari 1\n", c.output);
            EXPECT_EQ(run.err, std::string{"veltaro-lookup: writing standard output: "} +
                                   std::strerror(c.error) + "\n")
                << testing::PrintToString(args);
            EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        }
    }
}

// A file that exists for the life of the value.
class TemporaryFile {
  public:
    // mkstemp replaces the X characters in path_ with a unique name, which is why path_ is not
    // const and has its value before this body runs.
    explicit TemporaryFile(const std::string& contents) {
        const int fd = mkstemp(path_.data());
        if (fd >= 0) {
            EXPECT_EQ(write(fd, contents.data(), contents.size()),
                      static_cast<ssize_t>(contents.size()));
            close(fd);
        }
    }
    ~TemporaryFile() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_ = std::filesystem::temp_directory_path() / "veltaro-link-XXXXXX";
};

TEST(LookupCli, LinkWritesTheDocumentBackAndReportsFailedChecks) {
    const std::string document = "Read Quran 2:255 and\n\u00E9\u00E9 Bukhari 9999.\n";
    const std::string linked =
        "Read Quran 2:255 <https://quran.com/2/255> and\n\u00E9\u00E9 Bukhari 9999.\n";
    // Column 4 counts characters: two accented letters and a space come first, which take five
    // bytes.
    const std::string failed = ":2:4: Sahih al-Bukhari is numbered 1 to 7563 in the standard "
                               "numbering. Check the number.\n";
    const TemporaryFile file{document};
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string err;
        int status;
    };
    // A failed check gives status 1 and leaves the citation unlinked; with --json it is told in
    // the output instead of on standard error. Bytes that are not UTF-8 raise the status to 2 but
    // still pass through. A directory can be opened and fails only when read, hence a different
    // message from that for a missing file.
    const Case cases[] = {
        {{"--link", file.path()}, "", linked, file.path() + failed, 1},
        {{"--link"}, document, linked, "<stdin>" + failed, 1},
        {{"--link", "-"}, document, linked, "<stdin>" + failed, 1},
        {{"--link", "--format=markdown"},
         "Bukhari 1",
         "[Bukhari 1](https://sunnah.com/bukhari:1)",
         "",
         0},
        {{"--link", "--format", "html"},
         "<p>Bukhari 1</p>",
         "<p><a href=\"https://sunnah.com/bukhari:1\">Bukhari 1</a></p>",
         "",
         0},
        {{"--link"}, "no citation\n", "no citation\n", "", 0},
        {{"--json", "--link"},
         "Bukhari 0",
         "{\"start\":0,\"end\":9,\"line\":1,\"column\":1,\"text\":\"Bukhari 0\",\"invalid\":"
         "\"Enter a positive hadith number with its collection.\"}\n",
         "",
         1},
        {{"--link"},
         "Bukhari 9999\n\xE9\n",
         "Bukhari 9999\n\xE9\n",
         "<stdin>:1:1: Sahih al-Bukhari is numbered 1 to 7563 in the standard numbering. Check "
         "the number.\n<stdin>:2:1: not valid UTF-8\n",
         2},
        {{"--link", "/nonexistent/document"},
         "",
         "",
         "veltaro-lookup: /nonexistent/document: No such file or directory\n",
         2},
        {{"--link", "/"}, "", "", "veltaro-lookup: reading /: Is a directory\n", 2},
    };
    for (const auto& c : cases) {
        const auto run = lookup(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, c.err) << testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
    }
}

TEST(LookupCli, LinkStreamsADocumentInBoundedMemory) {
    if (!memoryIsMeasurable) {
        GTEST_SKIP() << "peak memory is not measurable under AddressSanitizer";
    }
    // One paragraph of 64 MiB, with a citation that runs across a line break at each end.
    const std::string prose = "The old harbour town woke slowly under a pale sky, and the "
                              "fishermen carried their nets down to the water.\n";
    std::string block;
    // Whole lines of prose are added, so block ends with a line break and the last citation begins
    // a line.
    while (block.size() < 1 << 20) {
        block += prose;
    }
    const auto run =
        lookupStreaming({"--link"}, "Sahih\nMuslim 1907a\n", block, 64 << 20, "Quran\n2:255");
    EXPECT_TRUE(run.run.out.starts_with(
        "Sahih\nMuslim 1907a <https://sunnah.com/muslim:1907a>\nThe old harbour"));
    EXPECT_TRUE(run.run.out.ends_with("water.\nQuran\n2:255 <https://quran.com/2/255>"));
    // What went in must come out, plus exactly the two inserted addresses with their leading
    // spaces.
    EXPECT_EQ(run.run.out.size(), run.bytesTaken + std::string{" <https://sunnah.com/muslim:1907a>"
                                                               " <https://quran.com/2/255>"}
                                                       .size());
    EXPECT_EQ(run.run.status, 0);
    // Half the size of the filler, so holding the whole document in memory would fail here.
    EXPECT_LT(run.maxResidentKiB, 32 * 1024);
}

TEST(LookupCli, UsageErrorsGoToStandardError) {
    // Options that clash, lack their partner, are unknown or have an unknown value, and surplus
    // arguments.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--source", "clipboard", "x"},
                                                                  {"--bogus"},
                                                                  {"--lines", "Quran 2:255"},
                                                                  {"--link", "--lines"},
                                                                  {"--link", "--source", "screen"},
                                                                  {"--link", "a.txt", "b.txt"},
                                                                  {"--format", "html"},
                                                                  {"--link", "--format", "rtf"}}) {
        const auto run = lookup(args);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--help"), std::string::npos);
        EXPECT_EQ(run.status, 2);
    }
}

TEST(LookupCli, HelpAndVersion) {
    const auto help = lookup({"--help"});
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(help.out.rfind("Usage: veltaro-lookup", 0), 0u);
    EXPECT_EQ(help.status, 0);
    const auto version = lookup({"--version"});
    EXPECT_EQ(version.out.rfind("veltaro-lookup ", 0), 0u);
    EXPECT_EQ(version.status, 0);
}

} // namespace
} // namespace veltaro
