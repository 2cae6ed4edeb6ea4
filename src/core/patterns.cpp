#include "core/patterns.h"

#include <cstdlib>

namespace veltaro::lookup_detail {

namespace {

const icu::RegexPattern* compile(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    const icu::RegexPattern* pattern = icu::RegexPattern::compile(text, 0, error, status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    return pattern;
}

// Where two whitespace runs meet with only optional text between them ("\\s*[,;]?\\s*"), the
// first run is possessive ("\\s*+"). It matches exactly what the plain run matches, since
// only whitespace could be handed back to the second run, but a failing search no longer
// tries every split of a long whitespace run (cubic in its length for the bare hadith
// number).
constexpr const char16_t* quranKeywordForm =
    u"(?i)(?<![\\p{L}\\d])(?:qur['\u2019\u2018]?\\s*an(?:\\.com)?|qur\u02BE\u0101n|surah|sura|"
    u"\u0627\u0644\u0642\u0631\u0622\u0646(?: \u0627\u0644\u0643\u0631\u064A\u0645)?|"
    u"\u0633\u0648\u0631\u0629)\\s*+[/.:]?\\s*(\\d{1,3})\\s*[:/\uFF1A]\\s*(\\d{1,3})"
    u"(?:\\s*[-\u2013\u2014]\\s*(\\d{1,3}))?(?![\\p{L}\\d])";

constexpr const char16_t* quranBareForm =
    u"^\\s*(\\d{1,3})\\s*[:\uFF1A]\\s*(\\d{1,3})(?:\\s*[-\u2013\u2014]\\s*(\\d{1,3}))?"
    u"\\s*+[.!]?\\s*$";

constexpr const char16_t* hadithPrefix = u"(?i)(?<![\\p{L}\\d])";

constexpr const char16_t* hadithSuffix =
    u"\\s*(?:[/,:\uFF1A]\\s*)?(?:(?:hadith|\u062D\u062F\u064A\u062B|no\\.?|#|\u0631\u0642\u0645)"
    u"\\s*)*(\\d{1,5})([a-z]?)\\b(?![a-z0-9]|\\s*[:\uFF1A./\u2013\u2014-]\\s*\\d)"
    u"(?!\\s*(?:(?:times?|years?|days?|hours?|minutes?|people|persons?|men|women|countries|"
    u"percent|million|billion|thousand)\\b|%))";

// In the order of hadithPatterns.
constexpr std::array<const char16_t*, 6> hadithNames{
    // bukhari
    u"(?:(?:sahih\\s+)?(?:al[-\\s]?)?bukhari|\u0627\u0644\u0628\u062E\u0627\u0631\u064A)",
    // muslim
    u"(?:sahih\\s+muslim|(?<!\\b(?:a|an|the|every|each|any|no|one|fellow|good|true|devout|"
    u"practicing|practising|non)[\\s-])muslim|\u0635\u062D\u064A\u062D \u0645\u0633\u0644\u0645|"
    u"\u0645\u0633\u0644\u0645)",
    // abudawud
    u"(?:(?:sunan\\s+)?(?:ab[ui][\\s-]*daw[ou]+d)|\u0623\u0628[\u064A\u0648] "
    u"\u062F\u0627\u0648\u062F)",
    // tirmidhi
    u"(?:(?:jami[\u02BF'\u2019]?\\s+)?(?:(?:at|al)[-\\s]?)?tirmidhi|"
    u"\u0627\u0644\u062A\u0631\u0645\u0630\u064A)",
    // nasai
    u"(?:(?:sunan\\s+)?(?:(?:an|al)[-\\s]?)?nasa['\u2019]?i|"
    u"\u0627\u0644\u0646\u0633\u0627\u0626\u064A)",
    // ibnmajah
    u"(?:(?:sunan\\s+)?ibn[\\s-]*maj[ae]h|\u0627\u0628\u0646 \u0645\u0627\u062C\u0647)",
};

constexpr const char16_t* legacyNumbering =
    u"(?i)(?<![\\p{L}\\d])(?:vol(?:ume)?\\.?\\s*\\d{1,2}\\s*+[,;]?\\s*)?book\\s*\\d{1,3}\\s*+[,;]?"
    u"\\s*(?:hadith|number|no\\.?|#)\\s*\\d{1,5}";

constexpr const char16_t* hadithWithoutCollection =
    u"(?i)^\\s*+(?:hadith|\u062D\u062F\u064A\u062B)?\\s*+(?:no\\.?|#|\u0631\u0642\u0645)?\\s*\\d+"
    u"[a-z]?\\s*+[.!]?\\s*$";

icu::UnicodeString patternText(PatternId id) {
    switch (id) {
    case PatternId::quranKeywordForm:
        return quranKeywordForm;
    case PatternId::quranBareForm:
        return quranBareForm;
    case PatternId::legacyNumbering:
        return legacyNumbering;
    case PatternId::hadithWithoutCollection:
        return hadithWithoutCollection;
    default:
        break;
    }
    icu::UnicodeString text{hadithPrefix};
    text.append(icu::UnicodeString{
        hadithNames[static_cast<std::size_t>(id) - static_cast<std::size_t>(PatternId::bukhari)]});
    return text.append(icu::UnicodeString{hadithSuffix});
}

// Every match of a pattern begins with one of these words: a keyword of its first alternative
// or of an optional part before it ("sahih", "al", "sunan"). A pattern's text and its words
// change together.
constexpr std::u16string_view quranWords[] = {
    u"qur", u"sura", u"\u0627\u0644\u0642\u0631\u0622\u0646", u"\u0633\u0648\u0631\u0629"};
constexpr std::u16string_view bukhariWords[] = {u"sahih", u"al", u"bukhari",
                                                u"\u0627\u0644\u0628\u062E\u0627\u0631\u064A"};
constexpr std::u16string_view muslimWords[] = {u"sahih", u"muslim", u"\u0635\u062D\u064A\u062D",
                                               u"\u0645\u0633\u0644\u0645"};
constexpr std::u16string_view abudawudWords[] = {u"sunan", u"ab", u"\u0623\u0628"};
constexpr std::u16string_view tirmidhiWords[] = {u"jami", u"at", u"al", u"tirmidhi",
                                                 u"\u0627\u0644\u062A\u0631\u0645\u0630\u064A"};
constexpr std::u16string_view nasaiWords[] = {u"sunan", u"an", u"al", u"nasa",
                                              u"\u0627\u0644\u0646\u0633\u0627\u0626\u064A"};
constexpr std::u16string_view ibnmajahWords[] = {u"sunan", u"ibn", u"\u0627\u0628\u0646"};
constexpr std::u16string_view legacyNumberingWords[] = {u"vol", u"book"};

// Indexed by PatternId; the patterns anchored to the start of the text have no words.
constexpr std::array<std::span<const std::u16string_view>, patternCount> patternWords{{
    quranWords,
    {},
    bukhariWords,
    muslimWords,
    abudawudWords,
    tirmidhiWords,
    nasaiWords,
    ibnmajahWords,
    legacyNumberingWords,
    {},
}};

} // namespace

std::span<const std::u16string_view> leadingWords(PatternId id) {
    return patternWords[static_cast<std::size_t>(id)];
}

std::u16string_view anchoredFirstCharacters(PatternId id) {
    // "hadith", "no", "#" and their Arabic forms.
    return id == PatternId::hadithWithoutCollection ? u"hn#\u062D\u0631" : u"";
}

const icu::RegexPattern& compiledPattern(PatternId id) {
    static const std::array<const icu::RegexPattern*, patternCount> patterns = [] {
        std::array<const icu::RegexPattern*, patternCount> compiled{};
        for (std::size_t i = 0; i < patternCount; ++i) {
            compiled[i] = compile(patternText(static_cast<PatternId>(i)));
        }
        return compiled;
    }();
    return *patterns[static_cast<std::size_t>(id)];
}

} // namespace veltaro::lookup_detail
