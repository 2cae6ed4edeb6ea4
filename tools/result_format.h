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

// The output of one search, ending with a line feed.
std::string formatResult(const Search& search, ResultFormat format);

// JSON pieces, UTF-8: a string, "name":"value", and a reference's object.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonField(std::string& out, std::string_view name, std::string_view value);
void appendJsonReference(std::string& out, const Reference& reference);

} // namespace veltaro
