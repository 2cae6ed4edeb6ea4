#include "core/graphemes.h"
#include "core/trim.h"
#include "core/utf8.h"

#include <gtest/gtest.h>

namespace veltaro {
namespace {

TEST(Graphemes, CutCountsExtendedGraphemeClusters) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 8000, "abc"},
        {"", 1, ""},
        {"abc", 0, ""},
        {"e\u0301e\u0301x", 2, "e\u0301e\u0301"},
        {"\r\nx", 1, "\r\n"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467x", 1,
         "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\U0001F1F8\U0001F1E6\U0001F1EA\U0001F1EC", 1, "\U0001F1F8\U0001F1E6"},
        {"\u0627\u0644\u0652\u0628\u064E", 2, "\u0627\u0644\u0652"},
        {"\U0001D400bc", 2, "\U0001D400b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cutToGraphemes(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
        EXPECT_EQ(cutToGraphemes(std::u16string_view{toUtf16(c.text)}, c.limit),
                  toUtf16(c.expected));
    }
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"  Quran 2:255 \n", "Quran 2:255"},
        {"\u00A0\u3000\u2028x y\u2029\u0085\u000B\u000C", "x y"},
        {"\u200Bx\u200B", "\u200Bx\u200B"}, // a zero-width space is no white space
        {"\u0301x", "\u0301x"},
        {"\xFF x \xFF", "\xFF x \xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed(c.text), c.expected) << c.text;
    }
}

TEST(Trim, SeparatorsAndLineBreaksKeepTabs) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"\t", "\t"},
        {"\tx \t", "\tx \t"},
        {" \u00A0\u3000\u2028\u2029\r\n\u000B\u000C\u0085x\u2003", "x"},
        {"\u200Bx", "\u200Bx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed(c.text, TrimmedCharacters::separatorsAndLineBreaks), c.expected)
            << c.text;
    }
}

TEST(Utf8, FirstInvalidByteIsWhereTheIllFormedSequenceStarts) {
    struct Case {
        std::string bytes;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"Quran \u0662:\u0662\u0665\u0665 \u20AC \U0001F600 \U0010FFFF", std::nullopt},
        {"\x80", 0},
        {"ab\xC3", 2},
        {"ab\xE2\x82", 2},
        {"a\xE2\x82x", 1},
        {"\xC0\xAF", 0},         // overlong
        {"\xC1\xBF", 0},         // overlong
        {"\xE0\x9F\xBF", 0},     // overlong
        {"\xF0\x8F\xBF\xBF", 0}, // overlong
        {"\xED\xA0\x80", 0},     // surrogate
        {"\xF4\x90\x80\x80", 0}, // above U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xFF", 0},
        {"ok\xC3\xA9\xA9", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstInvalidUtf8Byte(c.bytes), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, ValidatorFollowsSequencesAcrossPieces) {
    Utf8Validator split;
    split.feed("ab\xE2\x82");
    split.feed("\xAC"
               "c");
    split.finish();
    EXPECT_EQ(split.firstInvalidByte(), std::nullopt);

    Utf8Validator broken;
    broken.feed("ab\xE2");
    broken.feed("xy");
    EXPECT_EQ(broken.firstInvalidByte(), 2u);

    Utf8Validator unfinished;
    unfinished.feed("abc\xF0\x9F");
    EXPECT_EQ(unfinished.firstInvalidByte(), std::nullopt);
    unfinished.finish();
    EXPECT_EQ(unfinished.firstInvalidByte(), 3u);
}

TEST(Utf8, ConversionsRoundTripAndReplaceWhatIsIllFormed) {
    const std::string text = "Jami\u02BF \u0627\u0644\u0628\u062E\u0627\u0631\u064A \U0001F600";
    EXPECT_EQ(toUtf8(toUtf16(text)), text);
    EXPECT_EQ(toUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    EXPECT_EQ(toUtf8(u"a\xD800z"), "a\uFFFDz");
}

} // namespace
} // namespace veltaro
