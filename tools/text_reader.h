#pragma once

#include "lookup_text.h"

#include <cstddef>
#include <functional>

namespace veltaro {

enum class TextSplit {
    // All of the input is one text, with one final LF or CR LF removed.
    whole,
    // Every line is a text: split at LF, a CR before the LF removed.
    lines,
};

struct TextReaderEvents {
    // A text is complete; its first line is the given line of the input (from 1).
    std::function<void(const LookupText& text, std::size_t firstLine)> text;
    // The reader is about to wait for more input; false stops the reading.
    std::function<bool()> beforeRead;
};

// Reads the file descriptor in fixed-size pieces and reports its texts in order: to its end,
// or until an ill-formed whole text has been reported or beforeRead asked to stop. Returns
// false when reading failed.
bool readTexts(int fd, TextSplit split, const TextReaderEvents& events);

} // namespace veltaro
