#include "core/citation_matcher.h"

#include "core/regex_classes.h"

#include <array>
#include <unicode/utf16.h>

namespace veltaro::lookup_detail {

namespace {

// A position in the text, or noMatch where a part of a pattern does not match.
using Position = int32_t;
constexpr Position noMatch = -1;

// Reads the parts of the patterns, each from a position to the position after it. Where ICU
// would backtrack into a part, the comments say why no other way to match it can succeed.
class PatternReader {
  public:
    explicit PatternReader(std::u16string_view text)
        : text_(text), size_(static_cast<int32_t>(text.size())) {}

    // The code point that begins at the position, which is inside the text.
    UChar32 codePointAt(Position position, Position* next = nullptr) const {
        UChar32 c;
        U16_NEXT(text_.data(), position, size_, c);
        if (next) {
            *next = position;
        }
        return c;
    }

    // A lower-case literal, read case-insensitively.
    Position literal(Position position, std::u16string_view word) const {
        if (position == noMatch || size_ - position < static_cast<int32_t>(word.size())) {
            return noMatch;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t unit = text_[static_cast<std::size_t>(position) + i];
            if (unit != word[i] && !foldsTo(unit, word[i])) {
                return noMatch;
            }
        }
        return position + static_cast<Position>(word.size());
    }

    // One of the units of the set (lower-case BMP characters), read case-insensitively.
    Position oneOf(Position position, std::u16string_view set) const {
        if (position == noMatch || position >= size_) {
            return noMatch;
        }
        const char16_t unit = text_[static_cast<std::size_t>(position)];
        for (const char16_t member : set) {
            if (unit == member || foldsTo(unit, member)) {
                return position + 1;
            }
        }
        return noMatch;
    }

    // \s*: every white space character is in the BMP.
    Position spaces(Position position) const {
        while (position != noMatch && position < size_ &&
               isRegexSpace(text_[static_cast<std::size_t>(position)])) {
            ++position;
        }
        return position;
    }

    // \s+
    Position someSpaces(Position position) const {
        const Position end = spaces(position);
        return end != position ? end : noMatch;
    }

    // [\s-]* and [-\s]?
    Position spacesOrHyphens(Position position) const {
        while (spaceOrHyphen(position) != noMatch) {
            ++position;
        }
        return position;
    }
    Position spaceOrHyphen(Position position) const {
        return position != noMatch && position < size_ &&
                       (isRegexSpace(text_[static_cast<std::size_t>(position)]) ||
                        text_[static_cast<std::size_t>(position)] == u'-')
                   ? position + 1
                   : noMatch;
    }

    // \d{1,limit}, greedy; the span of the digits.
    TextSpan digits(Position position, int count) const {
        if (position == noMatch) {
            return {};
        }
        Position end = position;
        for (int taken = 0; taken < count && end < size_; ++taken) {
            Position next;
            if (!isDecimalDigit(codePointAt(end, &next))) {
                break;
            }
            end = next;
        }
        return end > position ? TextSpan{position, end} : TextSpan{};
    }

    bool isDigitAt(Position position) const {
        return position != noMatch && position < size_ && isDecimalDigit(codePointAt(position));
    }

    // (?i)[a-z]: an ASCII letter, or a character that folds to one.
    Position asciiLetter(Position position) const {
        if (position == noMatch || position >= size_) {
            return noMatch;
        }
        const char16_t unit = text_[static_cast<std::size_t>(position)];
        for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
            if (foldsTo(unit, letter)) {
                return position + 1;
            }
        }
        return noMatch;
    }

    // [\p{L}\d] at the position (the look-ahead (?![\p{L}\d]))...
    bool isLetterOrDigitAt(Position position) const {
        return position < size_ && isLetterOrDigit(codePointAt(position));
    }

    // ...and right before it (the look-behind (?<![\p{L}\d])).
    bool followsLetterOrDigit(Position position) const {
        if (position == 0) {
            return false;
        }
        UChar32 c;
        U16_PREV(text_.data(), 0, position, c);
        return isLetterOrDigit(c);
    }

    // \b: a word character on one side and none on the other, looking through marks and
    // format characters before the position; none at the position itself is a boundary.
    bool isWordBoundary(Position position) const {
        bool wordAfter = false;
        if (position < size_) {
            const UChar32 c = codePointAt(position);
            if (isBoundaryTransparent(c)) {
                return false;
            }
            wordAfter = isWordCharacter(c);
        }
        bool wordBefore = false;
        while (position > 0) {
            UChar32 c;
            U16_PREV(text_.data(), 0, position, c);
            if (!isBoundaryTransparent(c)) {
                wordBefore = isWordCharacter(c);
                break;
            }
        }
        return wordAfter != wordBefore;
    }

  private:
    std::u16string_view text_;
    Position size_;
};

// The ends of a name part in the order ICU tries them; the first one the rest of the pattern
// matches after wins.
class NameEnds {
  public:
    void add(Position end) {
        if (end != noMatch && count_ < ends_.size()) {
            ends_[count_++] = end;
        }
    }
    const Position* begin() const { return ends_.data(); }
    const Position* end() const { return ends_.data() + count_; }

  private:
    std::array<Position, 16> ends_{};
    std::size_t count_ = 0;
};

// A greedy optional part: the position after it where it matches, then the position itself.
// \s+ inside such parts is taken whole: giving back white space leaves a space where a letter
// must follow. Every reading passes noMatch on, so a part that does not match adds no end.
std::array<Position, 2> withOrWithout(Position after, Position position) {
    return {after, position};
}

// (?:(?:at|al)[-\s]?)? and its like: each article with and without the hyphen or space after
// it, then none.
template <std::size_t N>
std::array<Position, 2 * N + 1> withArticle(const PatternReader& r, Position position,
                                            const std::array<std::u16string_view, N>& articles) {
    std::array<Position, 2 * N + 1> ends{};
    std::size_t i = 0;
    for (const auto article : articles) {
        const Position after = r.literal(position, article);
        ends[i++] = r.spaceOrHyphen(after);
        ends[i++] = after;
    }
    ends[i] = position;
    return ends;
}

Position sahih(const PatternReader& r, Position position) {
    return r.someSpaces(r.literal(position, u"sahih"));
}

Position sunan(const PatternReader& r, Position position) {
    return r.someSpaces(r.literal(position, u"sunan"));
}

// (?:(?:sahih\s+)?(?:al[-\s]?)?bukhari|البخاري)
NameEnds bukhariEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    for (const Position afterSahih : withOrWithout(sahih(r, start), start)) {
        for (const Position afterAl : withArticle<1>(r, afterSahih, {u"al"})) {
            ends.add(r.literal(afterAl, u"bukhari"));
        }
    }
    ends.add(r.literal(start, u"\u0627\u0644\u0628\u062E\u0627\u0631\u064A"));
    return ends;
}

// (?<!\b(?:a|an|the|...|non)[\s-]) before "muslim": such a word right before it, as a whole word
// with one space or hyphen between, makes it no collection name.
bool followsMuslimQualifier(const PatternReader& r, Position start) {
    constexpr std::array<std::u16string_view, 15> qualifiers = {
        u"a",      u"an",   u"the",  u"every",  u"each",       u"any",        u"no", u"one",
        u"fellow", u"good", u"true", u"devout", u"practicing", u"practising", u"non"};
    if (start == 0 || r.spaceOrHyphen(start - 1) == noMatch) {
        return false;
    }
    for (const auto qualifier : qualifiers) {
        const Position wordStart = start - 1 - static_cast<Position>(qualifier.size());
        if (wordStart >= 0 && r.literal(wordStart, qualifier) == start - 1 &&
            r.isWordBoundary(wordStart)) {
            return true;
        }
    }
    return false;
}

// (?:sahih\s+muslim|(?<!…)muslim|صحيح مسلم|مسلم)
NameEnds muslimEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    ends.add(r.literal(sahih(r, start), u"muslim"));
    // The look-behind is zero-width: it is read after the word it guards.
    if (const Position muslim = r.literal(start, u"muslim");
        muslim != noMatch && !followsMuslimQualifier(r, start)) {
        ends.add(muslim);
    }
    ends.add(r.literal(start, u"\u0635\u062D\u064A\u062D \u0645\u0633\u0644\u0645"));
    ends.add(r.literal(start, u"\u0645\u0633\u0644\u0645"));
    return ends;
}

// (?:(?:sunan\s+)?(?:ab[ui][\s-]*daw[ou]+d)|أب[يو] داود). The runs are taken whole: what they
// give back is a hyphen, a space, "o" or "u" where "d" must follow.
NameEnds abudawudEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    for (const Position afterSunan : withOrWithout(sunan(r, start), start)) {
        Position p = r.oneOf(r.literal(afterSunan, u"ab"), u"ui");
        p = r.literal(r.spacesOrHyphens(p), u"daw");
        Position vowels = r.oneOf(p, u"ou");
        while (r.oneOf(vowels, u"ou") != noMatch) {
            ++vowels;
        }
        ends.add(r.literal(vowels, u"d"));
    }
    ends.add(r.literal(r.oneOf(r.literal(start, u"\u0623\u0628"), u"\u064A\u0648"),
                       u" \u062F\u0627\u0648\u062F"));
    return ends;
}

// (?:(?:jami[ʿ'’]?\s+)?(?:(?:at|al)[-\s]?)?tirmidhi|الترمذي)
NameEnds tirmidhiEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    const Position jami = r.literal(start, u"jami");
    // Without the mark, \s+ would have to begin at the mark.
    const Position marked = r.oneOf(jami, u"\u02BF'\u2019");
    const Position afterJami = r.someSpaces(marked != noMatch ? marked : jami);
    for (const Position afterJamiPart : withOrWithout(afterJami, start)) {
        for (const Position afterArticle : withArticle<2>(r, afterJamiPart, {u"at", u"al"})) {
            ends.add(r.literal(afterArticle, u"tirmidhi"));
        }
    }
    ends.add(r.literal(start, u"\u0627\u0644\u062A\u0631\u0645\u0630\u064A"));
    return ends;
}

// (?:(?:sunan\s+)?(?:(?:an|al)[-\s]?)?nasa['’]?i|النسائي)
NameEnds nasaiEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    for (const Position afterSunan : withOrWithout(sunan(r, start), start)) {
        for (const Position afterArticle : withArticle<2>(r, afterSunan, {u"an", u"al"})) {
            const Position nasa = r.literal(afterArticle, u"nasa");
            // Without the mark, "i" would have to be the mark.
            const Position marked = r.oneOf(nasa, u"'\u2019");
            ends.add(r.literal(marked != noMatch ? marked : nasa, u"i"));
        }
    }
    ends.add(r.literal(start, u"\u0627\u0644\u0646\u0633\u0627\u0626\u064A"));
    return ends;
}

// (?:(?:sunan\s+)?ibn[\s-]*maj[ae]h|ابن ماجه)
NameEnds ibnmajahEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    for (const Position afterSunan : withOrWithout(sunan(r, start), start)) {
        const Position ibn = r.literal(afterSunan, u"ibn");
        const Position maj = r.literal(r.spacesOrHyphens(ibn), u"maj");
        ends.add(r.literal(r.oneOf(maj, u"ae"), u"h"));
    }
    ends.add(r.literal(start, u"\u0627\u0628\u0646 \u0645\u0627\u062C\u0647"));
    return ends;
}

// (?!\s*(?:(?:times?|years?|…|thousand)\b|%)): a count or a share follows the number.
bool countFollows(const PatternReader& r, Position position) {
    constexpr std::array<std::u16string_view, 6> pluralWords = {u"time", u"year",   u"day",
                                                                u"hour", u"minute", u"person"};
    constexpr std::array<std::u16string_view, 8> words = {
        u"people", u"men", u"women", u"countries", u"percent", u"million", u"billion", u"thousand"};
    const Position p = r.spaces(position);
    if (r.literal(p, u"%") != noMatch) {
        return true;
    }
    for (const auto word : pluralWords) {
        const Position end = r.literal(p, word);
        const Position plural = r.literal(end, u"s");
        if ((plural != noMatch && r.isWordBoundary(plural)) ||
            (end != noMatch && r.isWordBoundary(end))) {
            return true;
        }
    }
    for (const auto word : words) {
        const Position end = r.literal(p, word);
        if (end != noMatch && r.isWordBoundary(end)) {
            return true;
        }
    }
    return false;
}

// The hadith suffix after a name:
// \s*(?:[/,:：]\s*)?(?:(?:hadith|حديث|no\.?|#|رقم)\s*)*(\d{1,5})([a-z]?)\b(?!…)(?!…)
// Only the number and its letter could be read another way, and no other way succeeds: with
// fewer digits or without the letter a word character follows, so \b fails. Where \b holds
// no word character follows, so neither does [a-z0-9].
std::optional<PatternMatch> hadithSuffix(const PatternReader& r, Position start, Position name) {
    Position p = r.spaces(name);
    if (const Position separated = r.oneOf(p, u"/,:\uFF1A"); separated != noMatch) {
        p = r.spaces(separated);
    }
    while (true) {
        Position keyword = r.literal(p, u"hadith");
        for (const auto word : {u"\u062D\u062F\u064A\u062B", u"#", u"\u0631\u0642\u0645"}) {
            keyword = keyword != noMatch ? keyword : r.literal(p, word);
        }
        if (keyword == noMatch) {
            if (const Position no = r.literal(p, u"no"); no != noMatch) {
                const Position stop = r.literal(no, u".");
                keyword = stop != noMatch ? stop : no;
            }
        }
        if (keyword == noMatch) {
            break;
        }
        p = r.spaces(keyword);
    }
    const TextSpan number = r.digits(p, 5);
    if (number.start == noMatch) {
        return std::nullopt;
    }
    const Position letter = r.asciiLetter(number.end);
    const Position end = letter != noMatch ? letter : number.end;
    if (!r.isWordBoundary(end)) {
        return std::nullopt;
    }
    const Position punctuation = r.oneOf(r.spaces(end), u":\uFF1A./\u2013\u2014-");
    if ((punctuation != noMatch && r.isDigitAt(r.spaces(punctuation))) || countFollows(r, end)) {
        return std::nullopt;
    }
    PatternMatch match;
    match.whole = {start, end};
    match.groups[0] = number;
    match.groups[1] = {number.end, end};
    return match;
}

std::optional<PatternMatch> hadithMatchAt(const PatternReader& r, const NameEnds& names,
                                          Position start) {
    for (const Position name : names) {
        if (auto match = hadithSuffix(r, start, name)) {
            return match;
        }
    }
    return std::nullopt;
}

// The rest of the keyword form after its keyword:
// \s*+[/.:]?\s*(\d{1,3})\s*[:/：]\s*(\d{1,3})(?:\s*[-–—]\s*(\d{1,3}))?(?![\p{L}\d])
// With fewer digits in a number a digit follows where a separator or the end must come; a
// range with fewer digits ends before a digit. So only the range is tried with and without.
std::optional<PatternMatch> quranNumbers(const PatternReader& r, Position start, Position keyword) {
    Position p = r.spaces(keyword);
    if (const Position separated = r.oneOf(p, u"/.:"); separated != noMatch) {
        p = separated;
    }
    const TextSpan surah = r.digits(r.spaces(p), 3);
    if (surah.start == noMatch) {
        return std::nullopt;
    }
    const Position colon = r.oneOf(r.spaces(surah.end), u":/\uFF1A");
    if (colon == noMatch) {
        return std::nullopt;
    }
    const TextSpan firstAyah = r.digits(r.spaces(colon), 3);
    if (firstAyah.start == noMatch) {
        return std::nullopt;
    }
    PatternMatch match;
    match.groups[0] = surah;
    match.groups[1] = firstAyah;
    const Position dash = r.oneOf(r.spaces(firstAyah.end), u"-\u2013\u2014");
    if (dash != noMatch) {
        const TextSpan lastAyah = r.digits(r.spaces(dash), 3);
        if (lastAyah.start != noMatch && !r.isLetterOrDigitAt(lastAyah.end)) {
            match.whole = {start, lastAyah.end};
            match.groups[2] = lastAyah;
            return match;
        }
    }
    if (r.isLetterOrDigitAt(firstAyah.end)) {
        return std::nullopt;
    }
    match.whole = {start, firstAyah.end};
    return match;
}

// (?:qur['’‘]?\s*an(?:\.com)?|qurʾān|surah|sura|القرآن(?: الكريم)?|سورة)
NameEnds quranKeywordEnds(const PatternReader& r, Position start) {
    NameEnds ends;
    const Position qur = r.literal(start, u"qur");
    const Position marked = r.oneOf(qur, u"'\u2019\u2018");
    // Without the mark, "an" would have to begin at it.
    const Position an = r.literal(r.spaces(marked != noMatch ? marked : qur), u"an");
    ends.add(r.literal(an, u".com"));
    ends.add(an);
    ends.add(r.literal(start, u"qur\u02BE\u0101n"));
    ends.add(r.literal(start, u"surah"));
    ends.add(r.literal(start, u"sura"));
    const Position quran = r.literal(start, u"\u0627\u0644\u0642\u0631\u0622\u0646");
    ends.add(r.literal(quran, u" \u0627\u0644\u0643\u0631\u064A\u0645"));
    ends.add(quran);
    ends.add(r.literal(start, u"\u0633\u0648\u0631\u0629"));
    return ends;
}

std::optional<PatternMatch> quranMatchAt(const PatternReader& r, Position start) {
    for (const Position keyword : quranKeywordEnds(r, start)) {
        if (auto match = quranNumbers(r, start, keyword)) {
            return match;
        }
    }
    return std::nullopt;
}

} // namespace

bool hasCitationMatcher(PatternId pattern) {
    switch (pattern) {
    case PatternId::quranKeywordForm:
    case PatternId::bukhari:
    case PatternId::muslim:
    case PatternId::abudawud:
    case PatternId::tirmidhi:
    case PatternId::nasai:
    case PatternId::ibnmajah:
        return true;
    case PatternId::quranBareForm:
    case PatternId::legacyNumbering:
    case PatternId::hadithWithoutCollection:
        break;
    }
    return false;
}

std::optional<PatternMatch> citationMatchAt(PatternId pattern, std::u16string_view text,
                                            int32_t start) {
    const PatternReader r{text};
    // Every pattern begins with (?<![\p{L}\d]).
    if (r.followsLetterOrDigit(start)) {
        return std::nullopt;
    }
    switch (pattern) {
    case PatternId::quranKeywordForm:
        return quranMatchAt(r, start);
    case PatternId::bukhari:
        return hadithMatchAt(r, bukhariEnds(r, start), start);
    case PatternId::muslim:
        return hadithMatchAt(r, muslimEnds(r, start), start);
    case PatternId::abudawud:
        return hadithMatchAt(r, abudawudEnds(r, start), start);
    case PatternId::tirmidhi:
        return hadithMatchAt(r, tirmidhiEnds(r, start), start);
    case PatternId::nasai:
        return hadithMatchAt(r, nasaiEnds(r, start), start);
    case PatternId::ibnmajah:
        return hadithMatchAt(r, ibnmajahEnds(r, start), start);
    case PatternId::quranBareForm:
    case PatternId::legacyNumbering:
    case PatternId::hadithWithoutCollection:
        break;
    }
    return std::nullopt;
}

} // namespace veltaro::lookup_detail
