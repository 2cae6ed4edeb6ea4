#pragma once

#include "core/lookup_input.h"
#include "core/trim.h"

#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

// A text as the lookup takes it: the first 8000 user-perceived characters (leading white
// space counts), trimmed; and whether the text went on after them, which the parse needs to
// know what the cut may have split.
struct CleanedText {
    std::string text;
    TextEnd end = TextEnd::whole;

    friend bool operator==(const CleanedText&, const CleanedText&) = default;
};

// The text cut to what the lookup reads, then trimmed of those characters.
CleanedText cutAndTrimmed(std::string_view text, TrimmedCharacters characters);

// The selection readers' cleaning rule: the text cut and trimmed of separators and line
// breaks; none for no text or when nothing is left.
std::optional<CleanedText> cleanedText(const std::optional<std::string>& text);

} // namespace veltaro
