#pragma once

#include <string_view>

namespace veltaro {

// Elements whose content a link must not go into: existing links, code and preformatted
// text, and content that is not HTML text or where a link is not allowed (scripts, styles,
// form controls, titles, embedded SVG and MathML). The name is in lower case.
bool isProtectedElement(std::string_view name);

// Elements whose content is raw text up to their end tag: no tag or comment inside counts.
bool isRawTextElement(std::string_view name);

} // namespace veltaro
