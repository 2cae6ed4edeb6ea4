#pragma once

#include "core/search.h"

#include <string>
#include <string_view>

namespace veltaro {

enum class ResultFormat {
    // One title<TAB>url line per reference, or the message on its line.
    plain,
    // One JSON object per search on one line.
    json,
};

// Appends the output of one search, ending with a line feed.
void appendResult(std::string& out, const Search& search, ResultFormat format);

// Appends JSON, UTF-8: a string, and a reference's object.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonReference(std::string& out, const Reference& reference);

} // namespace veltaro
