#pragma once

#include "core/search.h"

#include <cstdio>
#include <string>

namespace veltaro {

enum class ResultFormat {
    // One title<TAB>url line per reference, or the message on its line.
    plain,
    // One JSON object per search on one line.
    json,
};

// The output of one search, ending with a line feed.
std::string formatResult(const Search& search, ResultFormat format);

} // namespace veltaro
