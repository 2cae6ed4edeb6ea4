/*
 * Folds A to Z only and searches on that basis; other bytes, UTF-8 sequences included, compare as
 * they are.
 */
#include "ascii_text.h"

#include <algorithm>

namespace veltaro {

namespace {

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void appendLowerCase(std::string& out, std::string_view text) {
    for (const char c : text) {
        out += lowerCase(c);
    }
}

std::size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle,
                             std::size_t from) {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    // Only the text is folded, so a needle with a capital in it never matches.
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                   lowerNeedle.begin(), lowerNeedle.end(),
                                   [](char a, char b) { return lowerCase(a) == b; });
    // An empty needle is found at `from`, even at the end of the text.
    return found == text.end() && !lowerNeedle.empty()
               ? std::string_view::npos
               : static_cast<std::size_t>(found - text.begin());
}

} // namespace veltaro
