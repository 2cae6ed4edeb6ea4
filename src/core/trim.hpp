#pragma once

#include <string_view>

namespace veltaro {

// The UTF-8 text without the Unicode white space (spaces, tabs and line breaks of every
// kind) at its start and end.
std::string_view trimmed(std::string_view utf8);

} // namespace veltaro
