/*
 * Checks the search for citations in running text against tables of input and expected lines. The
 * helper described() turns what LookupInput::citations returns into strings, cutting the cited
 * bytes out of the original text, so a wrong range, number or message shows up in one comparison.
 * The tables cover plain finds, ranges that lead back through Unicode normalisation, and searches
 * that begin part-way. The last test compares normalising with and without a record of where each
 * part came from.
 */
#include "core/citations.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro {
namespace {

// Each citation as "<its text as written> = bukhari 1" or "<text> ! message".
std::vector<std::string> described(std::string_view text, std::size_t searchFrom = 0) {
    std::vector<std::string> lines;
    for (const auto& citation : LookupInput::citations(text, searchFrom)) {
        // Ranges are half-open byte offsets into the text as passed, even when searchFrom is not
        // 0, so substr takes end minus begin bytes.
        std::string line{text.substr(citation.begin, citation.end - citation.begin)};
        if (const auto* reference = std::get_if<Reference>(&citation.outcome)) {
            line += " = " + std::string{rawValue(reference->collection)} + " " + reference->number;
        } else {
            line += " ! " + std::get<std::string>(citation.outcome);
        }
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(Citations, EveryCitationThatNamesItsCollectionInTextOrder) {
    struct Case {
        std::string text;
        Lines expected;
    };
    // Bare numbers such as 2:255 are skipped because no collection is named, whereas a named
    // collection with an impossible number is still returned, carrying a message. The last row
    // puts the citation past 9000 characters to show that length does not stop the search.
    const Case cases[] = {
        {"See Quran 2:255 and Sahih al-Bukhari, Hadith No. 6018.",
         {"Quran 2:255 = quran 2:255", "Sahih al-Bukhari, Hadith No. 6018 = bukhari 6018"}},
        {"Muslim 8 and Bukhari 1 and Muslim 8",
         {"Muslim 8 = muslim 8", "Bukhari 1 = bukhari 1", "Muslim 8 = muslim 8"}},
        {"2:255", {}},
        {"hadith 5, every Muslim 3, Muslim 5 times", {}},
        {"Quran 2:255 and Bukhari 9999",
         {"Quran 2:255 = quran 2:255",
          "Bukhari 9999 ! Sahih al-Bukhari is numbered 1 to 7563 in the standard numbering. "
          "Check the number."}},
        {"Quran 115:1", {"Quran 115:1 ! There are 114 surahs. Check the surah number."}},
        {"Quran 2:\u0968\u096B\u096B", {}}, // Devanagari digits are no ASCII integers
        {"Quran 2:255-257, Surah 1:1 \u2013 7",
         {"Quran 2:255-257 = quran 2:255-257", "Surah 1:1 \u2013 7 = quran 1:1-7"}},
        {std::string(9000, 'x') + " Bukhari 1", {"Bukhari 1 = bukhari 1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(c.text), c.expected) << c.text;
    }
    // Eleven different citations plus a repeat of the first make twelve; a cap at ten or dropping
    // duplicates would give fewer.
    std::string eleven;
    for (int i = 1; i <= 11; ++i) {
        eleven += "Bukhari " + std::to_string(i) + ", ";
    }
    EXPECT_EQ(described(eleven + "Bukhari 1").size(), 12u); // no limit, repeats and all
}

TEST(Citations, ByteRangesGoBackThroughTheNormalisation) {
    struct Case {
        std::string text;
        Lines expected;
    };
    // Expected lines keep the original bytes left of the equals sign and the normalised number
    // right of it, for instance 1907A as written against 1907a.
    const Case cases[] = {
        // Full-width letters, digits and colon.
        {"(\uFF31\uFF55\uFF52\uFF41\uFF4E \uFF12\uFF1A\uFF12\uFF15\uFF15)",
         {"\uFF31\uFF55\uFF52\uFF41\uFF4E \uFF12\uFF1A\uFF12\uFF15\uFF15 = quran 2:255"}},
        // Arabic-Indic and extended Arabic-Indic digits, diacritics and a tatweel.
        {"\u0631\u0648\u0627\u0647 \u0627\u0644\u0628\u064F\u062E\u064E\u0640\u0627\u0631\u0650"
         "\u064A\u0651 \u0661\u0662\u0663 \u0648",
         {"\u0627\u0644\u0628\u064F\u062E\u064E\u0640\u0627\u0631\u0650\u064A\u0651 "
          "\u0661\u0662\u0663 = bukhari 123"}},
        {"\u0633\u0648\u0631\u0629 \u06F2:\u06F2\u06F5\u06F5.",
         {"\u0633\u0648\u0631\u0629 \u06F2:\u06F2\u06F5\u06F5 = quran 2:255"}},
        // Direction marks around the citation stay outside it, those inside stay inside.
        {"\u200F\u0627\u0644\u0628\u062E\u0627\u0631\u064A\u200F \u0661\u200F",
         {"\u0627\u0644\u0628\u062E\u0627\u0631\u064A\u200F \u0661 = bukhari 1"}},
        // A decomposed letter of the keyword, a mark on the last digit, a ligature.
        {"qur\u02BEa\u0304n 2:25\u0301 and Ibn Maja\u0301h 1",
         {"qur\u02BEa\u0304n 2:25\u0301 = quran 2:25"}},
        {"\uFB01 Surah 1:1", {"Surah 1:1 = quran 1:1"}},
        // A line break inside the citation, CR LF as written.
        {"as in Quran\r\n2:255\r\nand Sahih\r\nMuslim\n1907A.",
         {"Quran\r\n2:255 = quran 2:255", "Sahih\r\nMuslim\n1907A = muslim 1907a"}},
        // Characters beyond the Basic Multilingual Plane before the citation.
        {"\U0001D400\U0001F600 Bukhari 7", {"Bukhari 7 = bukhari 7"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(c.text), c.expected) << c.text;
    }
}

TEST(Citations, TheSearchBeginsAtItsStartAndTheLookBehindsSeeTheTextBefore) {
    struct Case {
        std::string text;
        std::size_t searchFrom;
        Lines expected;
    };
    // Offsets 10, 9 and 1 are the second B, the space before it and the inside of the first word,
    // whose remainder "ukhari 1" is no citation. Starting right at a name does not hide the x or
    // the "a" before it, which still rules the citation out. In the row with the Arabic digit, the
    // digit takes two bytes and the space one, so 3 is the B.
    const Case cases[] = {
        {"Bukhari 1 Bukhari 2", 10, {"Bukhari 2 = bukhari 2"}},
        {"Bukhari 1 Bukhari 2", 9, {"Bukhari 2 = bukhari 2"}},
        {"Bukhari 1 Bukhari 2", 1, {"Bukhari 2 = bukhari 2"}},
        {"xBukhari 1", 1, {}},
        {"a Muslim 5", 2, {}},
        {"\u0661 Bukhari 1", 3, {"Bukhari 1 = bukhari 1"}},
        {"Bukhari 1", 9, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(c.text, c.searchFrom), c.expected)
            << c.text << " from " << c.searchFrom;
    }
}

// Normalising stretch by stretch, which tells where each part came from, gives what
// normalising the whole text gives.
TEST(ReferenceText, IsTheSameWithAndWithoutSources) {
    const std::string texts[] = {
        "plain ASCII 2:255",
        "e\u0301 a\u0308\u0304 \u1100\u1161\u11A8 \uAC00\u11A8 \uFB01 \u2460 \u00BD",
        "\u0041\u030A\u0323 \u0071\u0307\u0323 \u1E9B\u0323 \u0301x \uFF21\u3000\u2126",
        "\U0001D400\U0001D7CE \u0F73\u0F75 \u0915\u093C",
        "\u0627\u0653 \u0648\u0654 \u064A\u0655 \u0644\u0651\u064E \u0661\u06F2 \u200F\u0640",
    };
    for (const auto& text : texts) {
        const std::u16string utf16 = toUtf16(text);
        std::vector<lookup_detail::SourceSpan> sources;
        const icu::UnicodeString stretches = lookup_detail::referenceText(utf16, sources);
        EXPECT_EQ(stretches, lookup_detail::referenceText(utf16, lookup_detail::Reading::plain))
            << text;
        // There is one source span for each UTF-16 unit of the result; with a mismatch the checks
        // per unit below would mean little, so it ends the test.
        ASSERT_EQ(sources.size(), static_cast<std::size_t>(stretches.length()));
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // No span may be empty, even for a unit that came from composing or splitting
            // characters.
            EXPECT_LT(sources[i].begin, sources[i].end);
            EXPECT_LE(sources[i].end, static_cast<int32_t>(utf16.size()));
            if (i > 0) {
                // Equal starts are allowed, since one source character such as the fi ligature
                // yields several units.
                EXPECT_LE(sources[i - 1].begin, sources[i].begin);
            }
        }
    }
}

} // namespace
} // namespace veltaro
