/*
 * Feeds texts to LookupInput::parse and compares the outcome, flattened to one line by describe,
 * with an expected line. Most tests hand a table of rows to expectTyped, which parses them as
 * typed text. The tables go from accepted spellings and number forms through range checks, order
 * and repeats to the limits on how much of a text is read. The messages they expect are kept in
 * constants and two small helpers, so a change of wording is made in one place. The last test runs
 * the parser from eight threads at once.
 */
#include "core/lookup_input.h"
#include "core/lookup_prefix.h"
#include "core/trim.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace veltaro {
namespace {

// A search as one line: "bukhari 1; muslim 1907a" or "! message".
std::string describe(const Search& search) {
    // A null message is taken to mean that the search holds references. The early return keeps the
    // unchecked dereference of referenceList() below to that case.
    if (const auto* message = search.message()) {
        return "! " + *message;
    }
    std::string text;
    for (const auto& reference : *search.referenceList()) {
        // The separator goes before each entry but the first, as text is empty only then. The raw
        // value, such as abudawud, is used instead of the title, so the tables don't depend on
        // display wording.
        text += (text.empty() ? "" : "; ") + std::string{rawValue(reference.collection)} + " " +
                reference.number;
    }
    return text;
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The expected messages carry the "! " that describe adds, so a list of references can't be
// mistaken for one.
const std::string enterReference = "! Enter a reference such as Quran 2:255 or Bukhari 1. Veltaro "
                                   "looks up citations, not quotes.";
const std::string pointAtReference = "! Point at a reference such as Quran 2:255 or Bukhari 1.";
const std::string includeCollection =
    "! Include the collection, such as Bukhari 1 or Muslim 1907a.";
const std::string volBook = "! This citation uses Vol./Book numbering from an older English "
                            "edition, which differs from the standard numbers used on Sunnah.com. "
                            "Enter the standard number, such as Bukhari 1.";
const std::string surahCount = "! There are 114 surahs. Check the surah number.";
const std::string positiveHadith = "! Enter a positive hadith number with its collection.";
const std::string tooMany = "! Look up up to 10 references at a time.";

// The count comes from the row that expects the message, so the table checks the parser's own
// counts and doesn't borrow them.
std::string ayahCount(int surah, int count) {
    return "! Surah " + std::to_string(surah) + " has " + std::to_string(count) +
           " ayahs. Check the ayah number.";
}

std::string hadithRange(std::string_view title, int highest) {
    return "! " + std::string{title} + " is numbered 1 to " + std::to_string(highest) +
           " in the standard numbering. Check the number.";
}

struct Case {
    std::string text;
    std::string expected;
};

void expectTyped(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // EXPECT lets the later rows run after a failure. All rows share this one line, so the
        // text is printed to tell which of them failed.
        EXPECT_EQ(describe(LookupInput::parse(c.text, LookupSource::typed)), c.expected)
            << "text: " << c.text;
    }
}

// Case, apostrophe variants, full-width letters and Arabic words and digits all lead to the same
// reference. A colon or slash may part surah and ayah, but a full stop may not, so "Sura 2.255"
// fails while "Sura. 2:255" passes. A number that runs on, as in 2:255a or 2:2555, finds nothing
// at all instead of a shortened 2:255.
TEST(LookupInput, QuranKeywordForm) {
    expectTyped({
        {"Quran 2:255", "quran 2:255"},
        {"QURAN 2:255", "quran 2:255"},
        {"qur'an 2 : 255", "quran 2:255"},
        {"Qur\u2019an 2:255", "quran 2:255"},
        {"Qur\u2018an 2:255", "quran 2:255"},
        {"qur\u02BE\u0101n 2:255", "quran 2:255"},
        {"quran.com/2/255", "quran 2:255"},
        {"Surah 2/255", "quran 2:255"},
        {"Sura. 2:255", "quran 2:255"},
        {"\uFF31\uFF55\uFF52\uFF41\uFF4E \uFF12\uFF1A\uFF12\uFF15\uFF15", "quran 2:255"},
        {"\u0633\u0648\u0631\u0629 \u0662:\u0662\u0665\u0665", "quran 2:255"},
        {"\u0627\u0644\u0642\u0631\u0622\u0646 \u0627\u0644\u0643\u0631\u064A\u0645 \u06F2:\u06F2"
         "\u06F5\u06F5",
         "quran 2:255"},
        {"see Quran 2:255 and Surah 1:1", "quran 2:255; quran 1:1"},
        {"Quran 002:007", "quran 2:7"},
        {"Sura 2.255", enterReference},
        {"Quran, 2:255", enterReference},
        {"Alquran 2:255", enterReference},
        {"Quran 2:255a", enterReference},
        {"Quran 2:2555", enterReference},
    });
}

// A hyphen, en dash or em dash joins a range and comes out as a hyphen. A range of one ayah
// becomes the single form. An end of four digits is not taken as an end: 2:255-2570 leaves 2:255.
TEST(LookupInput, QuranRanges) {
    expectTyped({
        {"Quran 2:255-257", "quran 2:255-257"},
        {"Quran 2:255 \u2013 257", "quran 2:255-257"},
        {"Quran 2:255\u2014257", "quran 2:255-257"},
        {"Quran 2:255-255", "quran 2:255"},
        {"Quran 2:255-2570", "quran 2:255"},
        {"Quran 2:280-286", "quran 2:280-286"},
    });
}

// Without a keyword the pair must be the whole text, apart from outer spaces and one closing mark:
// "2:255." passes, "2:255.." does not. The slash form needs the keyword.
TEST(LookupInput, QuranBareFormIsTheWholeText) {
    expectTyped({
        {"2:255", "quran 2:255"},
        {"2:255.", "quran 2:255"},
        {" 2:255 ! ", "quran 2:255"},
        {"2 \uFF1A 255", "quran 2:255"},
        {"2:255-257", "quran 2:255-257"},
        {"\u0662:\u0662\u0665\u0665", "quran 2:255"},
        {"see 2:255", enterReference},
        {"2:255..", enterReference},
        {"2/255", enterReference},
    });
}

// Pairs such as 9:129 and 9:130 sit on both sides of a bound, so a count that is off by one shows.
// A range is also checked at its end and for its order: 2:280-287 runs past 286, and 2:10-5 runs
// backwards with both ends in range, yet both give the ayah message.
TEST(LookupInput, QuranCheck) {
    expectTyped({
        {"Quran 1:7", "quran 1:7"},
        {"Quran 1:8", ayahCount(1, 7)},
        {"Quran 114:6", "quran 114:6"},
        {"Quran 114:7", ayahCount(114, 6)},
        {"Quran 0:1", surahCount},
        {"Quran 115:1", surahCount},
        {"Quran 2:0", ayahCount(2, 286)},
        {"Quran 2:10-5", ayahCount(2, 286)},
        {"Quran 2:280-287", ayahCount(2, 286)},
        {"Quran 9:129", "quran 9:129"},
        {"Quran 9:130", ayahCount(9, 129)},
        {"Quran 26:227", "quran 26:227"},
        {"Quran 26:228", ayahCount(26, 227)},
        {"Quran 103:4", ayahCount(103, 3)},
        {"Quran 108:4", ayahCount(108, 3)},
        {"Quran 110:3", "quran 110:3"},
        {"3:201", ayahCount(3, 200)},
    });
}

// The article may be joined to the name, as in AlBukhari, but Sahih may not. A right-to-left mark,
// a tatweel or vowel signs inside or after an Arabic name don't break the match. A name may touch
// its number, as in Bukhari1, but not a letter before it.
TEST(LookupInput, HadithNames) {
    expectTyped({
        {"Bukhari 1", "bukhari 1"},
        {"Sahih Bukhari 1", "bukhari 1"},
        {"Sahih al-Bukhari 1", "bukhari 1"},
        {"Al Bukhari 1", "bukhari 1"},
        {"AlBukhari 1", "bukhari 1"},
        {"SahihBukhari 1", enterReference},
        {"\u0627\u0644\u0628\u062E\u0627\u0631\u064A \u0661", "bukhari 1"},
        {"\u0627\u0644\u0628\u062E\u0627\u0631\u064A\u200F \u0661", "bukhari 1"},
        {"\u0627\u0644\u0628\u062E\u0640\u0627\u0631\u064A \u0661", "bukhari 1"},
        {"\u0627\u0644\u0628\u064F\u062E\u064E\u0627\u0631\u0650\u064A\u0651 \u0661", "bukhari 1"},
        {"Sahih Muslim 8", "muslim 8"},
        {"\u0635\u062D\u064A\u062D \u0645\u0633\u0644\u0645 \u0668", "muslim 8"},
        {"\u0645\u0633\u0644\u0645 \u0668", "muslim 8"},
        {"Abu Dawud 1", "abudawud 1"},
        {"Abi Dawud 1", "abudawud 1"},
        {"Abu-Dawud 1", "abudawud 1"},
        {"AbuDawud 1", "abudawud 1"},
        {"Abu Dawood 1", "abudawud 1"},
        {"Sunan Abi Dawud 1", "abudawud 1"},
        {"\u0623\u0628\u0648 \u062F\u0627\u0648\u062F \u0661", "abudawud 1"},
        {"\u0623\u0628\u064A \u062F\u0627\u0648\u062F \u0661", "abudawud 1"},
        {"Abu Daud 1", enterReference},
        {"Tirmidhi 1", "tirmidhi 1"},
        {"at-Tirmidhi 1", "tirmidhi 1"},
        {"al Tirmidhi 1", "tirmidhi 1"},
        {"Jami at-Tirmidhi 1", "tirmidhi 1"},
        {"Jami\u02BF al-Tirmidhi 1", "tirmidhi 1"},
        {"Jami' Tirmidhi 1", "tirmidhi 1"},
        {"Jami\u2019 Tirmidhi 1", "tirmidhi 1"},
        {"\u0627\u0644\u062A\u0631\u0645\u0630\u064A \u0661", "tirmidhi 1"},
        {"Nasai 1", "nasai 1"},
        {"an-Nasa'i 1", "nasai 1"},
        {"Sunan al-Nasa\u2019i 1", "nasai 1"},
        {"\u0627\u0644\u0646\u0633\u0627\u0626\u064A \u0661", "nasai 1"},
        {"Ibn Majah 224", "ibnmajah 224"},
        {"Ibn Majeh 224", "ibnmajah 224"},
        {"Ibn-Majah 224", "ibnmajah 224"},
        {"IbnMajah 224", "ibnmajah 224"},
        {"Sunan Ibn Majah 224", "ibnmajah 224"},
        {"\u0627\u0628\u0646 \u0645\u0627\u062C\u0647 \u0662\u0662\u0664", "ibnmajah 224"},
        {"Bukhari1", "bukhari 1"},
        {"xBukhari 1", enterReference},
    });
}

// Leading zeros go and one suffix letter is accepted and lowercased, so 1907A becomes 1907a. Six
// digits are no citation at all: Bukhari 123456 gets the general message and not the range
// message.
TEST(LookupInput, HadithNumberForms) {
    expectTyped({
        {"Bukhari 007", "bukhari 7"},
        {"Sahih al-Bukhari, Hadith No. 6018", "bukhari 6018"},
        {"Bukhari #6018", "bukhari 6018"},
        {"Bukhari: hadith # 6018", "bukhari 6018"},
        {"Bukhari/6018", "bukhari 6018"},
        {"\u0627\u0644\u0628\u062E\u0627\u0631\u064A \u062D\u062F\u064A\u062B \u0631\u0642\u0645 "
         "\u0661",
         "bukhari 1"},
        {"Muslim 1907A", "muslim 1907a"},
        {"Muslim 1907z", "muslim 1907z"},
        {"Bukhari 1.", "bukhari 1"},
        {"(Bukhari 1)", "bukhari 1"},
        {"Bukhari 123456", enterReference},
        {"Bukhari 1ab", enterReference},
        {"Bukhari 1a2", enterReference},
    });
}

// Muslim is also an everyday word, so words such as "a", "every" or "The" right before it rule the
// citation out, unless Sahih stands between. Two spaces after "a" are enough to let it through.
// What follows counts too: "times", a percent sign, a decimal or a range rules it out, but
// "timestamps" is not "times".
TEST(LookupInput, HadithLookAlikesAreNotCitations) {
    expectTyped({
        {"a Muslim 5", enterReference},
        {"every Muslim 3", enterReference},
        {"non-Muslim 3", enterReference},
        {"The Muslim 3", enterReference},
        {"a  Muslim 5", "muslim 5"},
        {"the Sahih Muslim 5", "muslim 5"},
        {"Muslim 5 times", enterReference},
        {"Muslim 5 persons", enterReference},
        {"Bukhari 30%", enterReference},
        {"Bukhari 30 %", enterReference},
        {"Bukhari 30 timestamps", "bukhari 30"},
        {"Bukhari 2:3", enterReference},
        {"Muslim 1.5", enterReference},
        {"Bukhari 1-3", enterReference},
        {"Bukhari 1 \u2013 3", enterReference},
        {"Muslim 2:255", enterReference},
    });
}

TEST(LookupInput, HadithCheck) {
    struct Limit {
        std::string name;
        int highest;
        std::string expectedRange;
    };
    const Limit limits[] = {
        {"Bukhari", 7563, hadithRange("Sahih al-Bukhari", 7563)},
        {"Muslim", 3033, hadithRange("Sahih Muslim", 3033)},
        {"Abu Dawud", 5274, hadithRange("Sunan Abi Dawud", 5274)},
        {"Tirmidhi", 3956, hadithRange("Jami\u02BF at-Tirmidhi", 3956)},
        {"Nasai", 5758, hadithRange("Sunan an-Nasa\u2019i", 5758)},
        {"Ibn Majah", 4341, hadithRange("Sunan Ibn Majah", 4341)},
    };
    // Both sides of each limit are tried: Bukhari 7563 must be accepted and Bukhari 7564 must give
    // the range message.
    for (const auto& limit : limits) {
        const std::string highest = std::to_string(limit.highest);
        const auto accepted = LookupInput::parse(limit.name + " " + highest, LookupSource::typed);
        // ASSERT stops the test here, because the next line dereferences the list.
        ASSERT_NE(accepted.referenceList(), nullptr) << limit.name;
        EXPECT_EQ(accepted.referenceList()->front().number, highest);
        EXPECT_EQ(describe(LookupInput::parse(limit.name + " " + std::to_string(limit.highest + 1),
                                              LookupSource::typed)),
                  limit.expectedRange);
    }
    // Zero has a message of its own. In the last row Muslim stands first in the text but Bukhari's
    // problem is reported, so problems don't follow the order of the text.
    expectTyped({
        {"Bukhari 0", positiveHadith},
        {"Bukhari 00", positiveHadith},
        {"Bukhari \u0967", positiveHadith}, // a Devanagari digit is no ASCII digit
        {"Muslim 9999, Bukhari 9999", hadithRange("Sahih al-Bukhari", 7563)},
    });
}

// In the Quran form such digits don't match, so they raise no problem and the Bukhari 1 after them
// is still found. In the hadith form they lead to the message for zero.
TEST(LookupInput, DigitsOfOtherScriptsAreNoQuranNumbers) {
    expectTyped(
        {{"Quran \u0968:\u0968", enterReference}, {"Quran \u0968:\u0968, Bukhari 1", "bukhari 1"}});
}

TEST(LookupInput, OrderRepeatsAndLimit) {
    // Every surah has an ayah 1, so these are eleven valid and different references, and only the
    // limit can refuse them.
    std::string eleven;
    for (int surah = 1; surah <= 11; ++surah) {
        eleven += "Quran " + std::to_string(surah) + ":1, ";
    }
    std::string tenWithRepeat;
    for (int surah = 1; surah <= 10; ++surah) {
        tenWithRepeat += "Quran " + std::to_string(surah) + ":1, ";
    }
    // This makes eleven citations but ten different references, which shows that repeats are
    // dropped before the limit is applied.
    tenWithRepeat += "Surah 3:1";
    // References keep the order of the text, and a repeat stays at its first place. They are
    // compared after normalising, so 1a and 1A are one reference, while 1a and 1 are two.
    expectTyped({
        {"Bukhari 1, Muslim 1907A", "bukhari 1; muslim 1907a"},
        {"Muslim 8 and Bukhari 1", "muslim 8; bukhari 1"},
        {"Ibn Majah 3, Quran 1:1, Bukhari 2", "ibnmajah 3; quran 1:1; bukhari 2"},
        {"Bukhari 1 and Sahih al-Bukhari 1", "bukhari 1"},
        {"Muslim 1a, Muslim 1A, Muslim 1", "muslim 1a; muslim 1"},
        {"Quran 2:255, qur'an 2:255-255", "quran 2:255"},
        {eleven, tooMany},
        {tenWithRepeat, "quran 1:1; quran 2:1; quran 3:1; quran 4:1; quran 5:1; quran 6:1; quran "
                        "7:1; quran 8:1; quran 9:1; quran 10:1"},
    });
}

TEST(LookupInput, FirstProblemDecides) {
    std::string elevenAndBad;
    for (int n = 1; n <= 11; ++n) {
        elevenAndBad += "Bukhari " + std::to_string(n) + ", ";
    }
    // One problem replaces the whole result, so the valid 2:255 in the first row is lost. Quran
    // problems come before hadith problems, even when Bukhari 0 stands first in the text. The last
    // row has twelve citations, and the bad number is reported instead of the limit.
    expectTyped({
        {"Quran 2:255 and Bukhari 9999", hadithRange("Sahih al-Bukhari", 7563)},
        {"Quran 115:1 and Bukhari 0", surahCount},
        {"Bukhari 0 and Quran 2:300", ayahCount(2, 286)},
        {elevenAndBad + "Muslim 0", positiveHadith},
    });
}

TEST(LookupInput, NothingFoundMessages) {
    // The Vol./Book message appears only when no reference was found: Bukhari 1 beside such a
    // citation wins. "Book" must be a word of its own, so "ebook 2" doesn't count. A lone number
    // asks for its collection only when it makes up the whole text, which "see hadith 5" does not.
    expectTyped({
        {"Vol. 1, Book 2, Hadith 3", volBook},
        {"Volume 4 Book 52 Number 143", volBook},
        {"Book 2, No. 5", volBook},
        {"Bukhari Vol. 1, Book 2, Hadith 3", volBook},
        {"Bukhari 1 and Vol. 1, Book 2, Hadith 3", "bukhari 1"},
        {"ebook 2, no. 5", enterReference},
        {"1907a", includeCollection},
        {"Hadith 5.", includeCollection},
        {"No. 12", includeCollection},
        {"#7", includeCollection},
        {"\u062D\u062F\u064A\u062B \u0631\u0642\u0645 \u0665", includeCollection},
        {"see hadith 5", enterReference},
        {"", enterReference},
    });
    // The source changes only the general message: text from the screen gets its own wording,
    // while a selection gets the one for typed text.
    for (std::string text : {"", "In the name of God", "see hadith 5"}) {
        EXPECT_EQ(describe(LookupInput::parse(text, LookupSource::screen)), pointAtReference);
        EXPECT_EQ(describe(LookupInput::parse(text, LookupSource::selection)), enterReference);
    }
    EXPECT_EQ(describe(LookupInput::parse("1907a", LookupSource::screen)), includeCollection);
}

TEST(LookupInput, OnlyTheFirst8000CharactersAreRead) {
    // Each "e" with a combining acute accent is one character of two code points.
    const std::string accented = repeated("e\u0301", 7990);
    // The space and "Bukhari 1" take 10 characters, so after 7990 accented ones the text is
    // exactly 8000 long, and one more pushes the 1 out. Leading spaces count as well. A CR LF pair
    // counts as one character, or 7990 of them would fill the limit alone.
    expectTyped({
        {accented + " Bukhari 1", "bukhari 1"},
        {accented + "e\u0301 Bukhari 1", enterReference},
        {repeated(" ", 8000) + "Bukhari 1", enterReference},
        {repeated("\r\n", 7990) + "Bukhari 1", "bukhari 1"},
        {repeated(".", 7991) + "Bukhari 1", "bukhari 1"},
        {repeated(".", 7992) + "Bukhari 1", enterReference},
    });
}

// The citation after full stops and `before`, so that the cut keeps its first `kept` characters.
std::string cutAfter(std::string_view citation, std::size_t kept, std::string_view before = "") {
    // With "Quran 2:255" and 10 kept, 7990 full stops come first and the cut falls after "Quran
    // 2:25". The size of `before` is in bytes, so it must be ASCII without CR LF, and together
    // with `kept` it must not exceed 8000, or the unsigned subtraction wraps.
    return std::string{before} + repeated(".", 8000 - before.size() - kept) + std::string{citation};
}

TEST(LookupInput, ANumberThatRunsIntoTheCutIsNoNumberOfTheText) {
    // A cut number can look complete: "Quran 2:25" is a valid but wrong reference. A number that
    // ends right at the cut is refused too, as is "Bukhari 5 " with "times" cut off, since what
    // follows could rule it out. With "an" of "and" still visible, Bukhari 5 stands. A reference
    // before the cut number is kept.
    expectTyped({
        {cutAfter("Quran 2:255", 11), "quran 2:255"},
        {cutAfter("Quran 2:255", 10), enterReference},
        {cutAfter("Quran 2:255 ", 11), enterReference},
        {cutAfter("Quran 2:255-257", 13), enterReference},
        {cutAfter("Bukhari 12a", 10), enterReference},
        {cutAfter("Bukhari 5 times", 10), enterReference},
        {cutAfter("Bukhari 5 and", 12), "bukhari 5"},
        {cutAfter("Muslim 25", 8, "Bukhari 1, "), "bukhari 1"},
        {repeated(" ", 7995) + "2:255", "quran 2:255"},
        {repeated(" ", 7996) + "2:255", enterReference},
    });
}

// What a caller keeps of a text, trimmed and told whether it was cut, reads as the text does.
TEST(LookupInput, ATextThatACallerCutReadsAsTheLongerText) {
    for (const std::string& text :
         {cutAfter("Quran 2:255", 11), cutAfter("Quran 2:255 x", 11), cutAfter("Quran 2:255", 10),
          cutAfter("Quran 2:255", 10, "  \n"), cutAfter("Quran 2:255   ", 13),
          cutAfter("Bukhari 5 times", 10), cutAfter("Bukhari 5 and", 12)}) {
        // Trimming removes the spaces between a number and the cut, after which the kept text
        // looks like one that ended there. Only prefix.cut still tells parse that more followed.
        const LookupPrefix prefix = lookupPrefix(text);
        const std::string_view kept = trimmed(std::string_view{text}.substr(0, prefix.length));
        EXPECT_EQ(LookupInput::parse(kept, LookupSource::typed,
                                     prefix.cut ? TextEnd::cut : TextEnd::whole),
                  LookupInput::parse(text, LookupSource::typed))
            << text.substr(7980);
    }
}

TEST(LookupInput, ACharacterOfMoreThan32CodePointsEndsTheText) {
    // The letter and 31 marks make 32 code points, the most a character may have. One further mark
    // makes 33.
    const std::string marks = repeated("\u0301", 31);
    // The text ends before the oversized character, so a citation after it is lost and one before
    // it is read. The "and" keeps the 1 away from that end.
    expectTyped({
        {"e" + marks + " Bukhari 1", "bukhari 1"},
        {"e" + marks + "\u0301 Bukhari 1", enterReference},
        {"Bukhari 1 and e" + marks + "\u0301", "bukhari 1"},
        // Arabic with every mark a letter can carry is far from the bound.
        {"\u0627\u0644\u0628\u064F\u062E\u064E\u0627\u0631\u0650\u064A\u0651\u064F\u0670\u06E1 "
         "\u0661",
         "bukhari 1"},
    });
    // 8000 characters of 2000 marks each: the text ends before the first.
    const std::string heavy = repeated("e" + repeated("\u0301", 2000), 8000);
    // The heavy part is about 32 MB, 8000 times 4001 bytes, but only what stands before it counts.
    EXPECT_EQ(describe(LookupInput::parse("Bukhari 7 and " + heavy, LookupSource::typed)),
              "bukhari 7");
}

TEST(LookupInput, InvalidUtf8ReadsAsReplacementCharacters) {
    // The replacement character parts name and number in the first row, but before a name it
    // doesn't count as a letter, unlike the x of xBukhari. The second literal is split because a
    // hex escape takes in all hex digits after it, and B is one.
    expectTyped({{"Bukhari\xFF 1", enterReference},
                 {"\xFF"
                  "Bukhari 1",
                  "bukhari 1"}});
}

TEST(LookupInput, ConcurrentCallsAgree) {
    // The first calls of the process, so the patterns are also compiled under contention.
    const std::vector<Case> cases = {
        {"Bukhari 1, Muslim 1907A", "bukhari 1; muslim 1907a"},
        {"\u0633\u0648\u0631\u0629 \u0662:\u0662\u0665\u0665", "quran 2:255"},
        {"Vol. 1, Book 2, Hadith 3", volBook},
        {"Quran 2:300", ayahCount(2, 286)},
    };
    std::vector<std::thread> threads;
    // All eight vectors exist before the first thread starts, since growing this one would
    // invalidate the references the threads hold. Each thread writes only to its own, so no lock
    // is needed.
    std::vector<std::vector<std::string>> seen(8);
    for (auto& results : seen) {
        threads.emplace_back([&cases, &results] {
            for (int round = 0; round < 50; ++round) {
                for (const auto& c : cases) {
                    results.push_back(describe(LookupInput::parse(c.text, LookupSource::typed)));
                }
            }
        });
    }
    // The results may be read only after every join, and destroying a thread that is still
    // joinable would end the process.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& results : seen) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Each thread goes through the four cases in order 50 times, so result 5 belongs to
            // case 5 % 4 = 1.
            EXPECT_EQ(results[i], cases[i % cases.size()].expected);
        }
    }
}

} // namespace
} // namespace veltaro
