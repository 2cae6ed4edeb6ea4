// The fast reading of the patterns is held to the plain ICU reading on texts that reach the
// corners of the patterns: every citation pattern read by hand at every position, the matches
// of every pattern, and the searches.

#include "core/citation_matcher.h"
#include "core/lookup_input.h"
#include "core/pattern_search.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veltaro::lookup_detail {
namespace {

// Both tests below run over this one list. No entry carries an expected result, because the tests
// compare two readings of the same text, so a new corner case needs just its text. The price is
// that a mistake shared by both readings passes unseen. Many entries come as near pairs that
// differ at one point: "Bukhari 12345" and "Bukhari 123456" differ by one digit, "Bukhari 3 men"
// and "Bukhari 3 menu" by one letter after a whole word. Keep both halves of such a pair, since
// one alone does not show where the boundary lies.
const std::vector<std::string> tricky = {
    // Quran keyword form
    "Quran 2:255",
    "QURAN 2:255-257",
    "qur'an 2 : 255",
    "Qur\u2019an 2:255",
    "Qur\u2018an 2:255",
    "qur\u02BE\u0101n 2:255",
    "QUR\u02BE\u0100N 2:255",
    "quran.com/2/255",
    "Quran.com 2:255",
    "Surah 2/255",
    "Sura. 2:255",
    "Sura 2.255",
    "Quran, 2:255",
    "Alquran 2:255",
    "Quran 2:255a",
    "Quran 2:2555",
    "Quran 2:255-2570",
    "Quran 2:255 \u2013 257",
    "Quran 2:255\u2014257x",
    "Quran 2:255 -",
    "Quran 2555:1",
    "Quran 2:",
    "surah2:3",
    "surah:2:3",
    "Quran /2/3",
    "Quran \U0001D7D0:\U0001D7D0\U0001D7D3\U0001D7D3",
    "Quran \u096A:\u096B",
    "Quran \U000104A1:\U000104A2-\U000104A3",
    "Quran 2:255\u0301",
    "Quran 2:25\u200B5",
    "Quran 2:255\u200D",
    "\u0633\u0648\u0631\u0629 \u0662:\u0662\u0665\u0665",
    "\u0627\u0644\u0642\u0631\u0622\u0646 \u0627\u0644\u0643\u0631\u064A\u0645 \u06F2:\u06F2",
    "\u0627\u0644\u0642\u0631\u0622\u0646 \u0627\u0644\u0643\u0631\u064A\u0645",
    "\u0627\u0644\u0642\u0631\u0622\u0646 \u0662/\u0663",
    "Quran\u20292:255",
    "Quran\u0085 2:255",
    // hadith names and numbers
    "Bukhari 1",
    "Sahih  al-Bukhari 1",
    "sahih\u00A0bukhari 1",
    "al-Bukhari #6018",
    "Al Bukhari hadith no. 6018",
    "AlBukhari no.no 5",
    "Bukhari no 5 times",
    "Bukhari 123456",
    "Bukhari 12345",
    "Bukhari 1ab",
    "Bukhari 1a2",
    "Bukhari 1a",
    "Bukhari 1A.",
    "Bukhari 1_",
    "Bukhari 1\u0301",
    "Bukhari 1\u200B",
    "Bukhari 1a\u200D",
    "Bukhari 1 - 3",
    "Bukhari 1 / 3",
    "Bukhari 1.5",
    "Bukhari 1 . x",
    "Bukhari 1 :",
    "Bukhari 30 %",
    "Bukhari 30 timestamps",
    "Bukhari 30 times",
    "Bukhari 30 Times.",
    "Bukhari 3 persons",
    "Bukhari 3 personal",
    "Bukhari 3 men",
    "Bukhari 3 menu",
    "Bukhari 3 countries",
    "Bukhari \u0661\u0662",
    "BUKHAR\u0130 1",
    "bu\u212Ahari 1",
    "\u017Fahih Bukhari 1",
    "\u1E9Eahih Bukhari 1",
    "xBukhari 1",
    "1Bukhari 1",
    "Bukhari1",
    "Bukhari 1\u017F",
    "Bukhari 7\u212A",
    "Bukhari\u3000 1",
    "Bukhari\u2028 1",
    "Bukhari\u000B1",
    "Bukhari\u00851",
    "Bukhari 1\u0085times",
    "Bukhari \u0967",
    "Bukhari \U000104A1",
    "Bukhari: hadith # 6018",
    "Bukhari/6018",
    "Bukhari, ,1",
    "Bukhari hadith",
    "\u0627\u0644\u0628\u062E\u0627\u0631\u064A \u062D\u062F\u064A\u062B "
    "\u0631\u0642\u0645 \u0661",
    // the qualifiers before "muslim"
    "a Muslim 5",
    "an-Muslim 5",
    "the Muslim 5",
    "The  Muslim 5",
    "x\u0301a Muslim 5",
    "\u200Ba Muslim 5",
    "na Muslim 5",
    "a\u0301 Muslim 5",
    "non-Muslim 3",
    "non Muslim 3",
    "fellow-muslim 3",
    "practising Muslim 3",
    "Sahih Muslim 1907a",
    "sahih muslim 5 times",
    "\u0635\u062D\u064A\u062D \u0645\u0633\u0644\u0645 \u0668",
    "\u0645\u0633\u0644\u0645 \u0668",
    "a\tMuslim 5",
    "a\u0085Muslim 5",
    "a\u000BMuslim 5",
    "1a Muslim 5",
    "_a Muslim 5",
    "\u0301a Muslim 5",
    // the other collections
    "Abu Dawud 4031",
    "Abi-Dawood 1",
    "AbuDawud 1",
    "Abu - - Dawuud 1",
    "Abu Daud 1",
    "Sunan Abi Dawud 1",
    "sunan  abudawd 1",
    "\u0623\u0628\u0648 \u062F\u0627\u0648\u062F \u0665",
    "\u0623\u0628\u064A \u062F\u0627\u0648\u062F \u0665",
    "Jami at-Tirmidhi 2516",
    "Jami\u02BF al-Tirmidhi 1",
    "Jami'  Tirmidhi 1",
    "Jami\u2019Tirmidhi 1",
    "jami tirmidhi 1",
    "at Tirmidhi 1",
    "al-tirmidhi 1",
    "attirmidhi 1",
    "at- tirmidhi 1",
    "\u01F0ami tirmidhi 1",
    "\u0627\u0644\u062A\u0631\u0645\u0630\u064A \u0663",
    "Nasai 1",
    "an-Nasa'i 1",
    "Sunan al-Nasa\u2019i 1",
    "nasa\u2019\u2019i 1",
    "Sunan annasai 1",
    "\u0627\u0644\u0646\u0633\u0627\u0626\u064A \u0662",
    "Ibn Majah 224",
    "Ibn-Majeh 224",
    "Sunan Ibn  Majah 224",
    "IbnMajah 224",
    "Sunan Sunan Ibn Majah 2",
    "\u0627\u0628\u0646 \u0645\u0627\u062C\u0647 \u0662\u0662\u0664",
    // several, and the patterns of the nothing-found message
    "Bukhari 1, Muslim 1907A",
    "Muslim 8 and Bukhari 1",
    "Vol. 1, Book 2, Hadith 3",
    "Volume 4 Book 52 Number 143",
    "Book 2, No. 5",
    "ebook 2, no. 5",
    "1907a",
    "Hadith 5.",
    "#7",
    " 2:255. ",
    "2 \uFF1A 255",
    "2:255\u0085",
    "2:255\u000B\u000B",
    "\u00852:255",
    "2:255-257!",
    "\u062D\u062F\u064A\u062B \u0631\u0642\u0645 \u0665",
    "see hadith 5",
    "",
};

// The view borrows the string's own buffer, so it holds only while the text lives and stays
// unchanged. Its length is passed explicitly because getBuffer does not promise a terminating
// zero. It counts UTF-16 units, as ICU does, so one start offset means the same place to both
// matchers.
std::u16string_view unitsOf(const icu::UnicodeString& text) {
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

// Trying every start, and not just the places where a citation begins, also compares the refusals:
// a hand-written matcher that accepts a start ICU rejects fails here too. Empty text has no start,
// so it makes no comparison in this function.
void expectMatchersAgreeAtEveryStart(const icu::UnicodeString& text) {
    for (std::size_t i = 0; i < patternCount; ++i) {
        const auto pattern = static_cast<PatternId>(i);
        // A pattern without a hand-written matcher has nothing to hold against ICU here. Its
        // matches are still compared in the second test, which skips no pattern.
        if (!hasCitationMatcher(pattern)) {
            continue;
        }
        // moveIndex32 steps by code point, so a start does not fall between the two halves of a
        // surrogate pair. At U+1D7D0, which takes two units, the step is 2, and at an ASCII letter
        // it is 1.
        for (int32_t start = 0; start < text.length(); start = text.moveIndex32(start, 1)) {
            // EXPECT and not ASSERT, so one run reports every pattern and start that disagree. The
            // message gives the pattern's index and the UTF-16 offset, while the trace set by the
            // caller gives the text.
            EXPECT_EQ(citationMatchAt(pattern, unitsOf(text), start),
                      icuMatchAt(pattern, text, start))
                << "pattern " << i << " at " << start;
        }
    }
}

TEST(ReadingAgreement, HandReadPatternsMatchWhereIcuDoes) {
    for (const auto& text : tricky) {
        SCOPED_TRACE(text);
        const std::u16string utf16 = toUtf16(text);
        // The raw text too: the matchers agree with ICU on any text, not only normalised ones.
        expectMatchersAgreeAtEveryStart(icu::UnicodeString(utf16.data(), utf16.size()));
        // Normalising can change the text and shift its offsets, so the starts are walked afresh
        // on the result instead of being reused from the raw text.
        expectMatchersAgreeAtEveryStart(referenceText(utf16, Reading::plain));
    }
}

TEST(ReadingAgreement, FastAndPlainReadingsFindTheSame) {
    for (const auto& text : tricky) {
        SCOPED_TRACE(text);
        const std::u16string utf16 = toUtf16(text);
        const icu::UnicodeString normalised = referenceText(utf16, Reading::plain);
        // The two normalisations are compared first and on their own. Both searches below then run
        // over the plain result, so a difference in normalising shows up here and does not blur
        // the pattern comparisons.
        EXPECT_EQ(referenceText(utf16, Reading::fast), normalised);
        // The two searches differ in nothing but the reading: same text, same patterns. Any
        // mismatch below therefore comes from how the patterns are read.
        const PatternSearch fast{normalised, Reading::fast};
        const PatternSearch plain{normalised, Reading::plain};
        for (std::size_t i = 0; i < patternCount; ++i) {
            const auto pattern = static_cast<PatternId>(i);
            EXPECT_EQ(fast.matches(pattern), plain.matches(pattern)) << "pattern " << i;
            // Compared separately from the match list, since a yes-or-no search may take another
            // path than collecting the matches and could be wrong by itself.
            EXPECT_EQ(fast.matchesAnywhere(pattern), plain.matchesAnywhere(pattern))
                << "pattern " << i;
        }
        // The parse starts again from the UTF-8 text, not from the normalised string above, so it
        // compares the whole way from input to result. Both sources are run because the source is
        // an argument of the parse and may change its outcome.
        for (const auto source : {LookupSource::typed, LookupSource::screen}) {
            EXPECT_EQ(LookupInput::parse(text, source), parsePlainly(text, source));
        }
    }
}

} // namespace
} // namespace veltaro::lookup_detail
