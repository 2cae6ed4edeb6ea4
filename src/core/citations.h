#pragma once

#include "core/reference.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veltaro::LookupInput {

// A citation that names its collection, as it stands in a text.
struct Citation {
    // Its bytes in the UTF-8 text, [begin, end): every character that its normalised form
    // comes from, marks and all.
    std::size_t begin;
    std::size_t end;
    // The reference, or the message of the number check when its numbers do not exist.
    std::variant<Reference, std::string> outcome;
};

// Every citation of the UTF-8 text (ill-formed sequences read as U+FFFD) that names its
// collection and begins at the byte `searchFrom` or later, in text order: recognised with the
// patterns, normalisation and number checks of `parse`, but neither cut nor limited in
// number, each occurrence on its own, and without the bare form ("2:255" alone). The text
// before `searchFrom` is only seen by the look-behinds. Any thread may call it.
std::vector<Citation> citations(std::string_view utf8Text, std::size_t searchFrom = 0);

} // namespace veltaro::LookupInput
