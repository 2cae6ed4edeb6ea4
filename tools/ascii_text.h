#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltaro {

// The ASCII character classes and case rules that markup is written in.

inline bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Space, tab, line feed, carriage return and form feed.
inline bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The text with its ASCII capitals in lower case, appended.
void appendLowerCase(std::string& out, std::string_view text);

// Where the lower-case needle stands in the text, ASCII case ignored; npos when nowhere.
std::size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle,
                             std::size_t from = 0);

inline bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           findIgnoringCase(text.substr(0, lowerPrefix.size()), lowerPrefix) == 0;
}

} // namespace veltaro
