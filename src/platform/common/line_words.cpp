/*
 * Turns the recognised words of one line, each with its left edge, into text in reading order.
 * Words are first cleaned of direction marks, spaces and apostrophe variants, then classed by
 * their first letter with a direction. The line takes the direction of the majority, and runs of
 * words against it are turned round. The helpers work on UTF-8 bytes and step over malformed ones
 * singly, so broken input still passes through.
 */
#include "platform/common/line_words.h"

#include <algorithm>
#include <utility>

namespace veltaro {

namespace {

// U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069 in UTF-8.
std::size_t directionMarkLength(std::string_view text, std::size_t at) {
    // Bytes past the end read as 0, which matches none of the patterns, so a sequence cut off at
    // the end is no mark.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    if (byte(0) == 0xD8 && byte(1) == 0x9C) {
        return 2;
    }
    if (byte(0) != 0xE2) {
        return 0;
    }
    const unsigned second = byte(1);
    const unsigned third = byte(2);
    const bool marks = second == 0x80 && (third == 0x8E || third == 0x8F);
    const bool embeddings = second == 0x80 && third >= 0xAA && third <= 0xAE;
    const bool isolates = second == 0x81 && third >= 0xA6 && third <= 0xA9;
    // Zero means no mark at this offset. U+202A, for example, is E2 80 AA and falls under the
    // embeddings.
    return marks || embeddings || isolates ? 3 : 0;
}

// The code point at the offset and the length of its UTF-8 sequence; a malformed byte reads
// as U+FFFD of length one.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte, 0x80 to 0xBF, cannot begin a character and gets length 0, which is
    // reported as malformed below.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return {U'\uFFFD', 1};
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is given up, since the byte that broke the sequence may begin a
            // valid character.
            return {U'\uFFFD', 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// Arabic digits and signs lie inside the script ranges but are left out, so that a word made up of
// them alone stays neutral.
bool isRightToLeftLetter(char32_t c) {
    const bool arabicDigit = (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
    const bool arabicSigns = (c >= 0x064B && c <= 0x065F) || c == 0x066A || c == 0x066B ||
                             c == 0x066C || c == 0x060C || c == 0x061B || c == 0x061F;
    const bool scripts = (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
                         (c >= 0xFE70 && c <= 0xFEFF);
    return scripts && !arabicDigit && !arabicSigns;
}

// The two exceptions are the multiplication and division signs. Letters above U+058F that are not
// right-to-left, such as Chinese ones, have no direction here and leave a word neutral.
bool isLeftToRightLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0x00C0 && c <= 0x058F && c != 0x00D7 && c != 0x00F7);
}

// Expects a valid code point and picks the shortest form: U+2019 takes the three-byte branch and
// gives E2 80 99.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isApostrophe(char32_t c) {
    return c == U'\'' || c == U'`' || c == 0x00B4 || c == 0x2018 || c == 0x2019 || c == 0x201B ||
           c == 0x2032;
}

// The recogniser's Arabic script model also knows Persian, whose yeh and keheh it gives for
// Arabic yeh and kaf when their dots are small.
char32_t arabicLetter(char32_t c) {
    // Applied whatever the word's language, so Persian words also come out with the Arabic
    // letters.
    return c == 0x06CC ? 0x064A : c == 0x06A9 ? 0x0643 : c;
}

bool isOpeningBracket(char c) {
    return c == '(' || c == '[' || c == '{';
}

bool isClosingBracket(char c) {
    return c == ')' || c == ']' || c == '}';
}

// A number in a right-to-left line comes with its brackets mirrored but in visual order:
// "٩٧)" reads ")٩٧". The closing bracket goes back after the number, the opening one before.
std::string bracketsInLogicalOrder(std::string word) {
    // Brackets are single bytes, so rotating by one byte cannot split a character: ")97" becomes
    // "97)". A bracket on its own stays as it is.
    if (word.size() > 1 && isClosingBracket(word.front())) {
        std::rotate(word.begin(), word.begin() + 1, word.end());
    } else if (word.size() > 1 && isOpeningBracket(word.back())) {
        // Rotating over reverse iterators moves the last byte to the front: "97(" becomes "(97".
        std::rotate(word.rbegin(), word.rbegin() + 1, word.rend());
    }
    return word;
}

} // namespace

// The result is empty for a word of nothing but spaces and direction marks; logicalLineText relies
// on this to drop such words.
std::string recognisedWord(std::string_view word) {
    std::string result;
    result.reserve(word.size());
    bool afterApostrophe = false;
    for (std::size_t i = 0; i < word.size();) {
        if (const std::size_t mark = directionMarkLength(word, i)) {
            i += mark;
            // Skips the update of afterApostrophe, so two apostrophes with only a mark between
            // them still merge into one.
            continue;
        }
        const auto [c, length] = codePointAt(word, i);
        const bool space = c == U' ' || c == U'\t' || c == U'\n';
        // The length tells a malformed byte from a real U+FFFD in the text, which takes three
        // bytes.
        if (c == U'\uFFFD' && length == 1) {
            result += word[i]; // a malformed byte stays as it is
        } else if (isApostrophe(c)) {
            // A run of apostrophes becomes one U+2019, so a word read as don''t keeps a single
            // one.
            if (!afterApostrophe) {
                appendUtf8(result, 0x2019);
            }
        } else if (!space) {
            appendUtf8(result, arabicLetter(c));
        }
        afterApostrophe = isApostrophe(c);
        i += length;
    }
    return result;
}

// The first letter with a direction decides, whatever follows it. Digits, punctuation and an empty
// word give neutral.
WordDirection directionOf(std::string_view word) {
    for (std::size_t i = 0; i < word.size();) {
        const auto [c, length] = codePointAt(word, i);
        if (isRightToLeftLetter(c)) {
            return WordDirection::rightToLeft;
        }
        if (isLeftToRightLetter(c)) {
            return WordDirection::leftToRight;
        }
        i += length;
    }
    return WordDirection::neutral;
}

// A tie counts as right-to-left here, while logicalLineText needs a strict majority: one Arabic
// and one Latin word give true here but are joined left to right there. A line with no
// right-to-left word gives false.
bool isRightToLeftLine(const std::vector<LineWord>& words) {
    long rightToLeft = 0;
    long leftToRight = 0;
    for (const LineWord& word : words) {
        const WordDirection direction = directionOf(recognisedWord(word.text));
        rightToLeft += direction == WordDirection::rightToLeft;
        leftToRight += direction == WordDirection::leftToRight;
    }
    return rightToLeft > 0 && rightToLeft >= leftToRight;
}

std::string logicalLineText(std::vector<LineWord> words) {
    for (LineWord& word : words) {
        word.text = recognisedWord(word.text);
    }
    // Must come before the directions are collected, since these are matched to the words by
    // index. It also prevents double spaces in the joined text.
    std::erase_if(words, [](const LineWord& word) { return word.text.empty(); });
    // Words with the same left edge keep the order in which they were given.
    std::stable_sort(words.begin(), words.end(),
                     [](const LineWord& a, const LineWord& b) { return a.left < b.left; });

    std::vector<WordDirection> directions;
    for (const LineWord& word : words) {
        directions.push_back(directionOf(word.text));
    }
    const auto count = [&](WordDirection direction) {
        return std::count(directions.begin(), directions.end(), direction);
    };
    const bool rightToLeft = count(WordDirection::rightToLeft) > count(WordDirection::leftToRight);
    if (rightToLeft) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Only words without letters are changed; a Latin or Arabic word keeps its brackets as
            // recognised.
            if (directions[i] == WordDirection::neutral) {
                words[i].text = bracketsInLogicalOrder(std::move(words[i].text));
            }
        }
    }
    // Positions in reading order; runs of words against the line's direction (numbers and
    // Latin words in an Arabic line) keep their own left-to-right order.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = rightToLeft ? order.size() - 1 - i : i;
    }
    // Neutral words count as against a right-to-left line, so numbers side by side keep their
    // order. In a left-to-right line they go with the line, so a number between two Arabic words
    // splits them into two runs.
    const auto against = [&](std::size_t index) {
        return rightToLeft ? directions[index] != WordDirection::rightToLeft
                           : directions[index] == WordDirection::rightToLeft;
    };
    for (auto run = order.begin(); run != order.end();) {
        run = std::find_if(run, order.end(), against);
        const auto end = std::find_if_not(run, order.end(), against);
        // Take a right-to-left line with numbers at positions 1 and 2 between Arabic words at 0
        // and 3. The order starts as 3 2 1 0, the run 2 1 is reversed, and the words are read as 3
        // 1 2 0. When no run is left, both ends are equal, nothing is reversed and the loop ends.
        std::reverse(run, end);
        run = end;
    }

    std::string text;
    for (const std::size_t index : order) {
        if (!text.empty()) {
            text += ' ';
        }
        text += words[index].text;
    }
    return text;
}

} // namespace veltaro
