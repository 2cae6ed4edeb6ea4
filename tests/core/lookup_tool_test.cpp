/*
 * Tests the parts of a command-line lookup: the reader that splits input into texts, the formatter
 * of results and the parser of the arguments. The reader tests write a string to a temporary file
 * and pass its descriptor to readTexts, whose callback copies each text into a ReadText for later
 * checks. What the reader keeps of a long text is compared with what lookupPrefix needs of it,
 * which ties the two together. The other tests call their function directly.
 */
#include "core/lookup_prefix.h"
#include "lookup_options.h"
#include "lookup_text.h"
#include "result_format.h"
#include "text_reader.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro {
namespace {

// Holds copies, so the checks can run after readTexts has returned. `invalid` is empty when the
// text is valid UTF-8.
struct ReadText {
    std::string kept;
    std::size_t firstLine;
    std::optional<TextPosition> invalid;
};

// The texts of the input as readTexts reports them, read from a file so that the pieces
// have their full size.
std::vector<ReadText> readAll(const std::string& input, TextSplit split) {
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    // readTexts works on the descriptor beneath the stream. Rewinding writes out the buffered
    // bytes and moves back to the start; without it the reader would begin after the data or miss
    // some.
    std::rewind(file);
    std::vector<ReadText> texts;
    const bool complete =
        readTexts(fileno(file), split,
                  {[&](const LookupText& text, std::size_t firstLine) {
                       texts.push_back({text.kept(), firstLine, text.firstInvalidByte()});
                   },
                   [] { return true; }});
    std::fclose(file);
    EXPECT_TRUE(complete);
    return texts;
}

std::vector<std::string> keptTexts(const std::string& input, TextSplit split) {
    std::vector<std::string> kept;
    for (const auto& text : readAll(input, split)) {
        kept.push_back(text.kept);
    }
    return kept;
}

using Texts = std::vector<std::string>;

// A line feed ends a line and doesn't open another, so "\n" is one empty line and empty input has
// none. Only one CR goes, and only right before a line feed: "b\r\r\n" keeps its first CR.
TEST(TextReader, LinesSplitAtLineFeedsWithoutTheCarriageReturnBefore) {
    EXPECT_EQ(keptTexts("", TextSplit::lines), Texts{});
    EXPECT_EQ(keptTexts("\n", TextSplit::lines), Texts{""});
    EXPECT_EQ(keptTexts("a\nb", TextSplit::lines), (Texts{"a", "b"}));
    EXPECT_EQ(keptTexts("a\r\n\r\nb\r\n", TextSplit::lines), (Texts{"a", "", "b"}));
    EXPECT_EQ(keptTexts("a\rb\r\r\nc\r", TextSplit::lines), (Texts{"a\rb\r", "c\r"}));
}

// Empty input is still one empty text here, unlike in line mode. A CR with no line feed after it
// is not an ending and stays.
TEST(TextReader, WholeInputLosesOneFinalLineEnding) {
    EXPECT_EQ(keptTexts("", TextSplit::whole), Texts{""});
    EXPECT_EQ(keptTexts("a\nb\n", TextSplit::whole), Texts{"a\nb"});
    EXPECT_EQ(keptTexts("a\r\n", TextSplit::whole), Texts{"a"});
    EXPECT_EQ(keptTexts("a\n\n", TextSplit::whole), Texts{"a\n"});
    EXPECT_EQ(keptTexts("a\r", TextSplit::whole), Texts{"a\r"});
    EXPECT_EQ(keptTexts("a\n\r", TextSplit::whole), Texts{"a\n\r"});
}

TEST(TextReader, LineEndingsSplitAcrossPiecesAreRecognised) {
    // The 65535 bytes and the CR fill 65536, so the line feed opens the next piece and the CR
    // can't be judged before that is read.
    const std::string filler(64 * 1024 - 1, 'x'); // a piece ends right after the CR
    for (const auto split : {TextSplit::lines, TextSplit::whole}) {
        const auto texts = readAll(filler + "\r\n", split);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_FALSE(texts[0].kept.ends_with('\r'));
        // The reader may keep only part of a text this long, so both sides go through lookupText.
        EXPECT_EQ(lookupText(texts[0].kept), lookupText(filler));
    }
}

TEST(TextReader, KeepsWhatTheLookupReadsOfLongTexts) {
    const std::string accented = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) {
            text += "e\u0301";
        }
        return text;
    }();
    // Both lines are 300000 bytes long, but the accented one has only 100000 characters at three
    // bytes each, so counting bytes as characters would show.
    for (const std::string& line : {std::string(300000, 'x'), accented}) {
        const auto texts = readAll(line + "\nBukhari 1\n", TextSplit::lines);
        ASSERT_EQ(texts.size(), 2u);
        // The reader must keep exactly the bytes up to decidedBy. The short line after it shows
        // that skipping the rest doesn't swallow the next text.
        EXPECT_EQ(texts[0].kept, line.substr(0, lookupPrefix(line).decidedBy));
        EXPECT_EQ(texts[1].kept, "Bukhari 1");
    }
}

TEST(TextReader, ReportsTheLineAndByteOffsetOfInvalidUtf8) {
    const auto lines =
        readAll("ok\nab\xFF\n" + std::string(200000, 'x') + "\xC3(\nok\n", TextSplit::lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0].invalid);
    ASSERT_TRUE(lines[1].invalid);
    // Both numbers count from 1, the line within its text and firstLine within the input, hence
    // the minus 1: 2 + 1 - 1 = 2.
    EXPECT_EQ(lines[1].firstLine + lines[1].invalid->line - 1, 2u);
    EXPECT_EQ(lines[1].invalid->byteOffset, 2u);
    ASSERT_TRUE(lines[2].invalid);
    EXPECT_EQ(lines[2].firstLine + lines[2].invalid->line - 1, 3u);
    // The bad byte lies far behind the part that is kept, so skipped bytes are checked as well.
    // The "(" can't continue the sequence that \xC3 begins.
    EXPECT_EQ(lines[2].invalid->byteOffset, 200000u);
    EXPECT_FALSE(lines[3].invalid);

    const auto whole =
        readAll("one\ntwo\n" + std::string(70000, 'x') + "\xE2\x82", TextSplit::whole);
    ASSERT_TRUE(whole.at(0).invalid);
    EXPECT_EQ(whole[0].invalid->line, 3u);
    EXPECT_EQ(whole[0].invalid->byteOffset, 70000u);
}

std::string formatResult(const Search& search, ResultFormat format) {
    // The 7 bytes put in first show that appendResult adds to the string and leaves its content
    // alone; they are removed again before the comparison.
    std::string out = "before ";
    appendResult(out, search, format);
    EXPECT_TRUE(out.starts_with("before "));
    return out.substr(7);
}

TEST(ResultFormat, PlainAndJson) {
    const auto found =
        Search::references({{Collection::quran, "2:255-257"}, {Collection::muslim, "1907a"}});
    // The range has an en dash in the title but a hyphen in the address, where a slash also
    // replaces the colon.
    EXPECT_EQ(formatResult(found, ResultFormat::plain),
              "Quran 2:255\u2013257\thttps://quran.com/2/255-257\n"
              "Sahih Muslim 1907a\thttps://sunnah.com/muslim:1907a\n");
    EXPECT_EQ(formatResult(found, ResultFormat::json),
              "{\"references\":[{\"collection\":\"quran\",\"number\":\"2:255-257\",\"title\":"
              "\"Quran 2:255\u2013257\",\"url\":\"https://quran.com/2/255-257\"},{\"collection\":"
              "\"muslim\",\"number\":\"1907a\",\"title\":\"Sahih Muslim 1907a\",\"url\":"
              "\"https://sunnah.com/muslim:1907a\"}]}\n");
    // Plain output passes the message through unchanged, line break included. JSON escapes quotes,
    // backslashes and control characters but leaves U+2028 as it is.
    const auto invalid = Search::invalid("a \"b\" \\ c\n\t\x01 \u2028");
    EXPECT_EQ(formatResult(invalid, ResultFormat::plain), "a \"b\" \\ c\n\t\x01 \u2028\n");
    EXPECT_EQ(formatResult(invalid, ResultFormat::json),
              "{\"invalid\":\"a \\\"b\\\" \\\\ c\\n\\t\\u0001 \u2028\"}\n");
}

TEST(LookupOptions, ParsesSourcesFlagsAndTexts) {
    // After "--" everything is a text, so "--lines" lands in texts and the flag stays false.
    const char* argv[] = {"veltaro-lookup", "--json", "--source", "screen",
                          "Quran",          "--",     "--lines",  "-"};
    const auto parsed = parseLookupOptions(std::size(argv), argv);
    const auto* options = std::get_if<LookupOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->source, LookupSource::screen);
    EXPECT_TRUE(options->json);
    EXPECT_FALSE(options->lines);
    EXPECT_EQ(options->texts, (std::vector<std::string>{"Quran", "--lines", "-"}));
}

TEST(LookupOptions, RejectsWhatItDoesNotKnow) {
    // The last row holds nothing unknown: --lines is refused together with a text argument.
    const std::vector<std::vector<const char*>> wrong = {
        {"veltaro-lookup", "--source"},
        {"veltaro-lookup", "--source", "clipboard"},
        {"veltaro-lookup", "--source=Typed"},
        {"veltaro-lookup", "--jsn"},
        {"veltaro-lookup", "-x"},
        {"veltaro-lookup", "--lines", "Quran 2:255"},
    };
    for (const auto& argv : wrong) {
        // The string alternative stands for a refusal; its wording is not checked.
        EXPECT_TRUE(std::holds_alternative<std::string>(
            parseLookupOptions(static_cast<int>(argv.size()), argv.data())))
            << argv.back();
    }
}

} // namespace
} // namespace veltaro
