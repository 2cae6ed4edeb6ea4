/*
 * Reads one character reference at the start of a text and gives its length in bytes together with
 * its UTF-8 reading. The name between "&" and ";" goes to the numeric reader when it begins with
 * "#", otherwise to a table of names. A failed reading leaves `undecided` false unless more text
 * could still complete the reference, so a caller can tell plain text from a part cut short.
 */
#include "character_reference.h"

#include "ascii_text.h"

#include <algorithm>
#include <array>
#include <unicode/utf8.h>
#include <utility>

namespace veltaro {

namespace {

// Longer than every reference read: "&#x10FFFF;".
constexpr std::size_t longestReference = 10;

// Names are matched exactly, case included: "&amp;" is read, "&AMP;" is not.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> namedReferences{{
    {"amp", "&"},
    {"apos", "'"},
    {"colon", ":"},
    {"emsp", "\u2003"},
    {"ensp", "\u2002"},
    {"gt", ">"},
    {"lsquo", "\u2018"},
    {"lt", "<"},
    {"mdash", "\u2014"},
    {"nbsp", "\u00A0"},
    {"ndash", "\u2013"},
    {"num", "#"},
    {"quot", "\""},
    {"rsquo", "\u2019"},
    {"sol", "/"},
    {"thinsp", "\u2009"},
}};

std::optional<std::string> numericReading(std::string_view digits, bool hexadecimal) {
    // The limit counts leading zeros too. It keeps the sum below within 32 bits: at most 0xFFFFFF
    // or 9999999.
    if (digits.empty() || digits.size() > (hexadecimal ? 6 : 7)) {
        return std::nullopt;
    }
    UChar32 value = 0;
    for (const char c : digits) {
        const int digit = isAsciiDigit(c)                       ? c - '0'
                          : hexadecimal && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hexadecimal && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hexadecimal ? 16 : 10) + digit;
    }
    // U8_APPEND_UNSAFE checks nothing, so values that have no UTF-8 form must be turned away
    // before it.
    if (value == 0 || value > 0x10FFFF || U_IS_SURROGATE(value)) {
        return std::nullopt;
    }
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, value);
    return std::string{bytes, static_cast<std::size_t>(length)};
}

} // namespace

std::optional<CharacterReference> characterReferenceAt(std::string_view text, bool& undecided) {
    undecided = false;
    if (!text.starts_with('&')) {
        return std::nullopt;
    }
    const std::size_t end = text.find(';', 1);
    if (end == std::string_view::npos || end > longestReference) {
        const std::string_view rest = text.substr(1);
        // "&am" may still become "&amp;", and so may a lone "&"; "& b" cannot, because of the
        // space.
        undecided = end == std::string_view::npos && text.size() < longestReference &&
                    std::all_of(rest.begin(), rest.end(), [](char c) {
                        return isAsciiLetter(c) || isAsciiDigit(c) || c == '#';
                    });
        return std::nullopt;
    }
    const std::string_view name = text.substr(1, end - 1);
    std::optional<std::string> reading;
    if (name.starts_with("#x") || name.starts_with("#X")) {
        reading = numericReading(name.substr(2), true);
    } else if (name.starts_with('#')) {
        reading = numericReading(name.substr(1), false);
    } else {
        for (const auto& [known, value] : namedReferences) {
            if (known == name) {
                reading = std::string{value};
            }
        }
    }
    if (!reading) {
        return std::nullopt;
    }
    // The length counts "&" and ";": in "&#8211;" the semicolon is at 6, so 7 bytes are taken.
    return CharacterReference{end + 1, std::move(*reading)};
}

} // namespace veltaro
