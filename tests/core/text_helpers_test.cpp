/*
 * Checks the text helpers at their edges: cutting a text to a number of user-perceived characters,
 * trimming white space, and checking and converting UTF-8. Lengths and positions in the results
 * are byte offsets into the UTF-8 input, though the limits count characters and code points. The
 * prefix has a fast and a plain implementation, and most prefix cases run through both against the
 * same expected text. The UTF-8 validator keeps state between calls: pieces are fed in order, and
 * finish tells it that no more will come.
 */
#include "core/lookup_prefix.h"
#include "core/trim.h"
#include "core/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The fast prefix and the plain one, which must agree.
std::vector<LookupPrefix> prefixesOf(const std::string& text, TextLimits limits) {
    // Both results are held to the same expected value by the callers, so the two must be right
    // and not merely alike.
    return {lookupPrefix(text, limits), lookup_detail::plainLookupPrefix(text, limits)};
}

TEST(LookupPrefix, CountsCharactersAsExtendedGraphemeClusters) {
    struct Case {
        std::string text;
        std::size_t characters;
        std::string expected;
    };
    // The limit counts clusters, however many code points each has. "\r\n" is one, but an accent
    // after "\n" starts a new one, because a cluster always ends after a line feed. Four regional
    // indicators make two flags, so a limit of 1 keeps two of them. U+06DD joins the digit after
    // it, so a limit of 1 keeps the sign and the first digit. Ill-formed bytes count too:
    // "a\xFF\xFE" with a limit of 2 keeps "a\xFF".
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 8000, "abc"},
        {"", 1, ""},
        {"abc", 0, ""},
        {"e\u0301e\u0301x", 2, "e\u0301e\u0301"},
        {"\r\nx", 1, "\r\n"},
        {"\n\u0301x", 1, "\n"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467x", 1,
         "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\U0001F1F8\U0001F1E6\U0001F1EA\U0001F1EC", 1, "\U0001F1F8\U0001F1E6"},
        {"\u0627\u0644\u0652\u0628\u064E", 2, "\u0627\u0644\u0652"},
        {"\u06DD\u0661\u0662", 1, "\u06DD\u0661"},
        {"\U0001D400bc", 2, "\U0001D400b"},
        {"\u1100\u1161\u11A8x", 1, "\u1100\u1161\u11A8"},
        {"a\xFF\xFE", 2, "a\xFF"},
        {"a\xE2\x82x", 2, "a\xE2\x82"},
        {repeated("\r\n", 8000) + "x", 8000, repeated("\r\n", 8000)},
        {repeated("e\u0301", 8001), 8000, repeated("e\u0301", 8000)},
    };
    for (const auto& c : cases) {
        for (const LookupPrefix& prefix : prefixesOf(c.text, {c.characters, 32})) {
            EXPECT_EQ(c.text.substr(0, prefix.length), c.expected)
                << c.text << " / " << c.characters;
            // The flag means that something was left out, not that the limit was reached: "abc"
            // with a limit of 3 is not cut.
            EXPECT_EQ(prefix.cut, c.expected.size() < c.text.size()) << c.text;
        }
    }
}

TEST(LookupPrefix, ACharacterOfMoreThan32CodePointsEndsTheText) {
    // With the letter before them, 31 marks make a cluster of exactly 32 code points, the largest
    // that is kept.
    const std::string marks = repeated("\u0301", 31);
    struct Case {
        std::string text;
        std::string expected;
    };
    // The whole oversized cluster is dropped, not shortened. Fifteen emoji-and-joiner pairs and a
    // last emoji are 31 code points and stay, while sixteen pairs make 33 and leave nothing. In
    // the last case the 8000th character is the oversized one, so the text ends after 7999.
    const Case cases[] = {
        {"ab e" + marks + " c", "ab e" + marks + " c"}, // 32 code points are kept
        {"ab e" + marks + "\u0301 c", "ab "},           // 33 end the text before them
        {"Bukhari 1 " + repeated("\u1100", 33) + "x", "Bukhari 1 "},
        {repeated("\U0001F468\u200D", 15) + "\U0001F468!",
         repeated("\U0001F468\u200D", 15) + "\U0001F468!"},
        {repeated("\U0001F468\u200D", 16) + "\U0001F468!", ""},
        {repeated("x", 7999) + "e" + marks + "\u0301", repeated("x", 7999)},
    };
    for (const auto& c : cases) {
        for (const LookupPrefix& prefix : prefixesOf(c.text, {})) {
            EXPECT_EQ(c.text.substr(0, prefix.length), c.expected) << c.text;
        }
    }
    // The bound holds whatever follows: 8000 characters of 2000 marks each end at the first.
    const std::string heavy = repeated("e" + repeated("\u0301", 2000), 8000);
    // The prefix is empty and cut, and was decided after 65 bytes: one for the letter and two for
    // each of 32 marks. The last of these is the 33rd code point, which breaks the bound, so the
    // rest of the 2000 marks need not be read.
    EXPECT_EQ(lookupPrefix(heavy), (LookupPrefix{0, true, 1 + 32 * 2}));
}

TEST(LookupPrefix, TheDecidingBytesDecideTheSamePrefix) {
    const std::string marks = repeated("\u0301", 40);
    for (const std::string& text :
         {repeated("x", 9000), repeated("\r\n", 8001), "ab e" + marks + "c",
          repeated("e\u0301", 8000) + "\u0301\u0301x", repeated("\u0628", 8000) + "\u06DD\u0661"}) {
        const LookupPrefix prefix = lookupPrefix(text);
        ASSERT_TRUE(prefix.cut);
        // Cutting the input at decidedBy must give an equal result, flag and count included. For
        // 9000 letters x that takes more than 8000 bytes: with exactly 8000 the text would fit and
        // cut would be false.
        EXPECT_EQ(lookupPrefix(text.substr(0, prefix.decidedBy)), prefix);
    }
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // An ill-formed byte is not white space, so it stops the trimming, and the spaces inside "\xFF
    // x \xFF" stay.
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
    // A tab stops the trimming just as a letter does, so the space before the last tab in "\tx \t"
    // stays too.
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
    // The position is that of the lead byte, not of the byte that breaks the sequence: in
    // "a\xE2\x82x" it is 1, although the x stands at 3. In "ok\xC3\xA9\xA9" the bytes at 2 and 3
    // form a valid character, so the stray continuation byte at 4 is reported.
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
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // c would become part of it.
    split.feed("\xAC"
               "c");
    split.finish();
    EXPECT_EQ(split.firstInvalidByte(), std::nullopt);

    Utf8Validator broken;
    broken.feed("ab\xE2");
    broken.feed("xy");
    // The x arrives in the second piece, but the offset counts from the start of all input and
    // points to the sequence begun at 2. The error is known without finish.
    EXPECT_EQ(broken.firstInvalidByte(), 2u);

    Utf8Validator unfinished;
    unfinished.feed("abc\xF0\x9F");
    // A sequence still open at the end of a piece is no error yet, since the next piece could
    // complete it. Only finish turns it into one.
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
    // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD.
    EXPECT_EQ(toUtf8(u"a\xD800z"), "a\uFFFDz");
}

} // namespace
} // namespace veltaro
