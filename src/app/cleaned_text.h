#pragma once

#include <optional>
#include <string>

namespace veltaro {

// Text as the selection reader hands it on: the first 8000 user-perceived characters
// (leading white space counts), trimmed; none for no text or when nothing is left.
std::optional<std::string> cleanedText(const std::optional<std::string>& text);

} // namespace veltaro
