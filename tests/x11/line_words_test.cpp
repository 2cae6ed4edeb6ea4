/*
 * Checks how recognised words become a line of text: their order, the direction of a word, the
 * direction of a line and the removal of direction marks. Most cases are rows of words with the
 * left and right edges of their boxes, handed over in an order that does not matter. The direction
 * of single words decides how the boxes are read, so the tables mix Arabic, Latin and neutral
 * words.
 */
#include "platform/common/line_words.h"

#include <gtest/gtest.h>
#include <ostream>

namespace veltaro {
namespace {

// Written as escapes because the marks are invisible in an editor.
constexpr auto kRLM = "\u200F";
constexpr auto kLRM = "\u200E";

struct LineCase {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }
    std::vector<LineWord> visualWords; // any order: the boxes decide
    std::string expected;
};

class LogicalLineText : public testing::TestWithParam<LineCase> {};

TEST_P(LogicalLineText, OrdersWordsByTheirBoxes) {
    EXPECT_EQ(logicalLineText(GetParam().visualWords), GetParam().expected);
}

// In the row with the embedded left-to-right run, reading starts at the right edge: the words at
// 130 and 100 come first, then Quran at 0 and 2:255 at 60, which keep their left-to-right order as
// a run. The mirrored row swaps the Arabic words at 40 and 90 within a left-to-right line.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogicalLineText,
    testing::Values(
        LineCase{"LeftToRight",
                 {{"Muslim", 50, 90}, {"Sahih", 0, 40}, {"1907", 100, 130}},
                 "Sahih Muslim 1907"},
        // Tesseract's own text reads "١ ‏البخاري‎": the number first, with marks.
        LineCase{"RightToLeftWithNumber",
                 {{"١", 24, 32}, {std::string(kRLM) + "البخاري" + kLRM, 49, 144}},
                 "البخاري ١"},
        LineCase{"RightToLeftKeepsAnEmbeddedLeftToRightRun",
                 {{"2:255", 60, 90}, {"Quran", 0, 50}, {"في", 100, 120}, {"انظر", 130, 170}},
                 "انظر في Quran 2:255"},
        LineCase{"LeftToRightReversesAnEmbeddedRightToLeftRun",
                 {{"see", 0, 30}, {"مسلم", 40, 80}, {"صحيح", 90, 130}, {"now", 140, 170}},
                 "see صحيح مسلم now"},
        LineCase{"MarkOnlyWordsVanish",
                 {{"Bukhari", 0, 50}, {kLRM, 55, 58}, {"1", 60, 70}},
                 "Bukhari 1"},
        LineCase{"NoWords", {}, ""}),
    [](const auto& info) { return info.param.name; });

// Digits and punctuation are skipped until a letter decides, so "1907A" is left to right. Without
// a letter the word is neutral, as are bytes that are not valid UTF-8 and the multiplication sign.
TEST(DirectionOf, TakesTheFirstLetterAndCallsDigitsNeutral) {
    const std::vector<std::pair<std::string, WordDirection>> cases{
        {"Quran", WordDirection::leftToRight}, {"البخاري", WordDirection::rightToLeft},
        {"2:255", WordDirection::neutral},     {"١٩٠٧", WordDirection::neutral},
        {"۱۲", WordDirection::neutral},        {"(١)،", WordDirection::neutral},
        {"١ب", WordDirection::rightToLeft},    {"1907A", WordDirection::leftToRight},
        {"Ṣaḥīḥ", WordDirection::leftToRight}, {"שלום", WordDirection::rightToLeft},
        {"\xFF\xD8", WordDirection::neutral},  {"×", WordDirection::neutral},
    };
    for (const auto& [word, direction] : cases) {
        EXPECT_EQ(directionOf(word), direction) << word;
    }
}

TEST(IsRightToLeftLine, NeedsAnArabicWordAndNoMoreLatinOnes) {
    // Only words with a direction are counted. One Arabic word against one Latin word is still
    // right to left, while one against two is not; a line without an Arabic word is not either.
    const std::vector<std::pair<std::vector<LineWord>, bool>> cases{
        {{{"مسلم", 40, 80}, {"٢٥٦٤", 0, 30}}, true},
        {{{"مسلم", 40, 80}, {"YOTE", 0, 30}}, true}, // a number misread as Latin
        {{{"داود", 40, 80}, {"gil", 90, 110}, {"E11", 0, 30}}, false},
        {{{"see", 0, 30}, {"مسلم", 40, 80}, {"1907", 90, 120}}, true},
        {{{"see", 0, 30}, {"مسلم", 40, 80}, {"Muslim", 90, 120}}, false},
        {{{"1907", 0, 30}}, false},
        {{{"\u061C", 0, 5}, {"1", 10, 20}}, false}, // a letter mark, not a letter
        {{}, false},
    };
    for (const auto& [words, expected] : cases) {
        EXPECT_EQ(isRightToLeftLine(words), expected) << logicalLineText(words);
    }
}

TEST(WithoutDirectionMarks, DropsEveryMarkEmbeddingAndIsolateButNothingElse) {
    EXPECT_EQ(recognisedWord("\u061C\u200E1\u200F\u202A\u202B\u202C\u202D\u202E2\u2066"
                                    "\u2067\u2068\u2069"),
              "12");
    // Neighbours of the marks in UTF-8 stay: U+061B, U+200D (joiner), U+2010, U+2070.
    const std::string kept = "\u061B\u200D\u2010\u2070\u0627";
    // These sit right beside the removed ranges or share their leading bytes, so a range one too
    // wide, or a match on the first bytes alone, would drop them.
    EXPECT_EQ(recognisedWord(kept), kept);
    // These are the first two bytes of a three-byte mark, so the check must not read past the end
    // of the string.
    EXPECT_EQ(recognisedWord("\xE2\x80"), "\xE2\x80"); // cut sequence kept as it is
}

} // namespace
} // namespace veltaro
