#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltaro {

// One recognised word of a line, with its horizontal extent in image pixels.
struct LineWord {
    std::string text;
    int left = 0;
    int right = 0;
};

enum class WordDirection { neutral, leftToRight, rightToLeft };

// The direction of the word's first strong letter: Hebrew, Syriac, Thaana, N'Ko or Arabic
// letters read right to left, other letters left to right; digits (Arabic-Indic ones too),
// marks and punctuation are neutral. The recogniser's own word direction calls Arabic-Indic
// digits left to right, which would turn "البخاري ١" round.
WordDirection directionOf(std::string_view word);

// The word as the recogniser should have given it: without the bidirectional marks and
// embeddings it inserts and without white space, a run of apostrophes and quotes as one
// U+2019, and Persian yeh and keheh (which the Arabic script model gives for Arabic yeh and
// kaf with small dots) as the Arabic letters.
std::string recognisedWord(std::string_view word);

// Whether the line reads as Arabic: it has a right-to-left word and no more left-to-right
// words than right-to-left ones. A misread Arabic-Indic number often comes out as Latin
// ("YOTE" for "٢٥٦٤"), so a line of one name and one such number still counts.
bool isRightToLeftLine(const std::vector<LineWord>& words);

// The line's words in logical order, joined with single spaces. The recogniser's own line
// text puts the words of a right-to-left line (and its numbers) in visual order, so the
// order is rebuilt from the boxes: a line with more right-to-left words than left-to-right
// ones reads from right to left, and runs of words of the other direction keep theirs.
std::string logicalLineText(std::vector<LineWord> words);

} // namespace veltaro
