#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

struct CharacterReference {
    std::size_t length;
    // What it stands for, UTF-8.
    std::string reading;
};

// The character reference at the start of the text: a numeric one ("&#8211;", "&#x2019;"), or
// one of the named ones that citations are written with (spaces, dashes, quotation marks,
// "&amp;"). Nothing when the text begins with none; `undecided` is set when the text ends
// before that can be told.
std::optional<CharacterReference> characterReferenceAt(std::string_view text, bool& undecided);

} // namespace veltaro
