#pragma once

#include <string>
#include <string_view>

namespace veltaro {

// How a linked document writes its links.
enum class LinkFormat {
    // The citation followed by " <URL>".
    text,
    // [citation](URL)
    markdown,
    // <a href="URL">citation</a>
    html,
};

// The citation, as written, made a link to the address.
std::string linked(LinkFormat format, std::string_view citation, std::string_view url);

// Whether a link may begin right after this prose without changing what it means: in
// Markdown, "!" would make the link an image and an unescaped backslash would escape it.
bool linksAfter(LinkFormat format, std::string_view before);

} // namespace veltaro
