#include "core/pattern_starts.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace veltaro::lookup_detail {

namespace {

using PatternSet = std::uint16_t; // bit i: PatternId i

struct Word {
    std::u16string_view text;
    PatternSet leads = 0;
    PatternSet names = 0;
};

char16_t lowerCase(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// The leading and name words of all patterns, each once, grouped by their first code unit.
class WordTable {
  public:
    WordTable() {
        for (std::size_t i = 0; i < patternCount; ++i) {
            const auto pattern = static_cast<PatternSet>(1u << i);
            for (const std::u16string_view word : leadingWords(static_cast<PatternId>(i))) {
                entry(word).leads |= pattern;
            }
            for (const std::u16string_view word : nameWords(static_cast<PatternId>(i))) {
                entry(word).names |= pattern;
            }
        }
    }

    // The words that begin with the unit (folded to lower case); null for none.
    const std::vector<Word>* beginningWith(char16_t unit) const {
        if (unit < 0x80) {
            const auto& words = ascii_[lowerCase(unit)];
            return words.empty() ? nullptr : &words;
        }
        const auto group = std::find_if(other_.begin(), other_.end(), [unit](const auto& words) {
            return words.front().text.front() == unit;
        });
        return group == other_.end() ? nullptr : &*group;
    }

  private:
    std::array<std::vector<Word>, 0x80> ascii_;
    std::vector<std::vector<Word>> other_;

    Word& entry(std::u16string_view text) {
        std::vector<Word>* words = nullptr;
        if (text.front() < 0x80) {
            words = &ascii_[text.front()];
        } else {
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

const WordTable& wordTable() {
    static const WordTable table;
    return table;
}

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
    if (text[position - 1] < 0x80) {
        return isAsciiLetterOrDigit(text[position - 1]);
    }
    auto index = static_cast<int32_t>(position);
    UChar32 c;
    U16_PREV(text.data(), 0, index, c);
    return u_isalpha(c) || u_isdigit(c);
}

// The first position in the sorted list at or after `from`, advancing the cursor.
int32_t firstAtOrAfter(const std::vector<int32_t>& positions, std::size_t& cursor, int32_t from) {
    while (cursor < positions.size() && positions[cursor] < from) {
        ++cursor;
    }
    return cursor < positions.size() ? positions[cursor] : INT32_MAX;
}

// The positions of the decimal digits.
std::vector<int32_t> digitsOf(std::u16string_view text) {
    std::vector<int32_t> digits;
    for (std::size_t i = 0; i < text.size();) {
        const auto position = static_cast<int32_t>(i);
        if (text[i] < 0x80) {
            if (isAsciiDigit(text[i])) {
                digits.push_back(position);
            }
            ++i;
        } else if (u_isdigit(codePointAt(text, i))) {
            digits.push_back(position);
        }
    }
    return digits;
}

} // namespace

PatternStarts::PatternStarts(std::u16string_view text) {
    const std::vector<int32_t> digits = digitsOf(text);
    hasDecimalDigit_ = !digits.empty();
    if (!hasDecimalDigit_) {
        return;
    }
    const WordTable& table = wordTable();
    std::array<std::vector<int32_t>, patternCount> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto* words = table.beginningWith(text[i]);
        if (!words) {
            continue;
        }
        const auto position = static_cast<int32_t>(i);
        const bool mayStart = !followsLetterOrDigit(text, i);
        for (const Word& word : *words) {
            if (!startsWithWord(text.substr(i), word.text)) {
                continue;
            }
            for (std::size_t pattern = 0; pattern < patternCount; ++pattern) {
                if ((word.names >> pattern & 1u) != 0) {
                    names[pattern].push_back(position);
                }
                auto& starts = starts_[pattern];
                if (mayStart && (word.leads >> pattern & 1u) != 0 &&
                    (starts.empty() || starts.back() != position)) {
                    starts.push_back(position);
                }
            }
        }
    }
    for (std::size_t pattern = 0; pattern < patternCount; ++pattern) {
        std::size_t nameCursor = 0;
        std::size_t digitCursor = 0;
        std::erase_if(starts_[pattern], [&](int32_t start) {
            const int32_t digit = firstAtOrAfter(digits, digitCursor, start);
            return digit == INT32_MAX || firstAtOrAfter(names[pattern], nameCursor, start) > digit;
        });
    }
}

} // namespace veltaro::lookup_detail
