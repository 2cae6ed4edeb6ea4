/*
 * Finds the positions in a text where patterns with leading words can begin, so that a search need
 * not try them elsewhere. A table built once groups the words by first code unit. One pass over
 * the text looks up each unit there, compares the words of its group and joins the patterns they
 * lead into one bit set per position. Positions right after a letter or digit are dropped, and a
 * text without a decimal digit gets no starts at all.
 */
#include "core/pattern_starts.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace veltaro::lookup_detail {

namespace {

using PatternSet = std::uint16_t; // bit i: PatternId i

// The text is a view, so the characters that leadingWords returns must live as long as the table.
struct Word {
    std::u16string_view text;
    PatternSet leads = 0;
};

char16_t lowerCase(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// The leading words of all patterns, each once, grouped by their first code unit.
class WordTable {
  public:
    // A word shared by several patterns gets one entry with a bit for each. The set has 16 bits,
    // so a pattern of index 16 or higher would lose its bit in the cast.
    WordTable() {
        for (std::size_t i = 0; i < patternCount; ++i) {
            const auto pattern = static_cast<PatternSet>(1u << i);
            for (const std::u16string_view word : leadingWords(static_cast<PatternId>(i))) {
                entry(word).leads |= pattern;
            }
        }
    }

    // The words that begin with the unit (folded to lower case); null for none.
    const std::vector<Word>* beginningWith(char16_t unit) const {
        if (unit < 0x80) {
            const auto& words = ascii_[lowerCase(unit)];
            return words.empty() ? nullptr : &words;
        }
        // No group begins below this unit, so the linear search is skipped for such text.
        if (unit < firstOtherUnit_) {
            return nullptr;
        }
        const auto group = std::find_if(other_.begin(), other_.end(), [unit](const auto& words) {
            return words.front().text.front() == unit;
        });
        return group == other_.end() ? nullptr : &*group;
    }

  private:
    std::array<std::vector<Word>, 0x80> ascii_;
    std::vector<std::vector<Word>> other_;
    char16_t firstOtherUnit_ = 0xFFFF;

    // The reference returned may dangle after the next call, since the vectors can grow; the
    // constructor uses it at once. A new group receives its word here too, so no group in other_
    // stays empty and front() is valid on each.
    Word& entry(std::u16string_view text) {
        std::vector<Word>* words = nullptr;
        if (text.front() < 0x80) {
            words = &ascii_[text.front()];
        } else {
            firstOtherUnit_ = std::min(firstOtherUnit_, text.front());
            const auto group = std::find_if(other_.begin(), other_.end(), [text](const auto& g) {
                return g.front().text.front() == text.front();
            });
            words = group == other_.end() ? &other_.emplace_back() : &*group;
        }
        const auto known = std::find_if(words->begin(), words->end(),
                                        [text](const Word& word) { return word.text == text; });
        return known == words->end() ? words->emplace_back(Word{text}) : *known;
    }
};

// The table is built on first use, which the language makes safe across threads, and is only read
// afterwards.
const WordTable& wordTable() {
    static const WordTable table;
    return table;
}

// Only the text is folded, so the ASCII letters of the word must be lower case already: a word
// "quran" matches the text "QURAN 2:255", but a word "Quran" would match nothing.
bool startsWithWord(std::u16string_view text, std::u16string_view word) {
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char16_t w, char16_t t) { return w == lowerCase(t); });
}

bool isAsciiDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool isAsciiLetterOrDigit(char16_t unit) {
    return (lowerCase(unit) >= u'a' && lowerCase(unit) <= u'z') || isAsciiDigit(unit);
}

// The code point that begins at the position, and the position after it.
UChar32 codePointAt(std::u16string_view text, std::size_t& position) {
    auto index = static_cast<int32_t>(position);
    UChar32 c;
    U16_NEXT(text.data(), index, static_cast<int32_t>(text.size()), c);
    position = static_cast<std::size_t>(index);
    return c;
}

// Whether the code point that ends at the position is a letter (\p{L}) or a decimal digit.
bool followsLetterOrDigit(std::u16string_view text, std::size_t position) {
    if (position == 0) {
        return false;
    }
    // An ASCII unit is a whole code point and needs no ICU call. Otherwise the step back must take
    // in both halves of a surrogate pair, as one half alone is no letter.
    if (text[position - 1] < 0x80) {
        return isAsciiLetterOrDigit(text[position - 1]);
    }
    auto index = static_cast<int32_t>(position);
    UChar32 c;
    U16_PREV(text.data(), 0, index, c);
    return u_isalpha(c) || u_isdigit(c);
}

bool holdsDecimalDigit(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Both branches advance i: by one unit for ASCII, otherwise by the one or two units of the
        // code point.
        if (text[i] < 0x80 ? isAsciiDigit(text[i++]) : u_isdigit(codePointAt(text, i))) {
            return true;
        }
    }
    return false;
}

} // namespace

PatternStarts::PatternStarts(std::u16string_view text) {
    hasDecimalDigit_ = holdsDecimalDigit(text);
    if (!hasDecimalDigit_) {
        return;
    }
    const WordTable& table = wordTable();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto* words = table.beginningWith(text[i]);
        if (!words) {
            continue;
        }
        // Several words can match at one position, such as a word and a longer one that begins
        // with it; their patterns share a single start.
        PatternSet patterns = 0;
        for (const Word& word : *words) {
            if (startsWithWord(text.substr(i), word.text)) {
                patterns |= word.leads;
            }
        }
        // The look back is needed only where a word matched, so it comes last. In "xquran 2:255" a
        // word "quran" matches at 1 but is dropped because of the x. Starts are added in ascending
        // order, which matchesFromStarts relies on to skip those inside an earlier match.
        if (patterns != 0 && !followsLetterOrDigit(text, i)) {
            starts_.push_back({static_cast<int32_t>(i), patterns});
        }
    }
}

} // namespace veltaro::lookup_detail
