/*
 * Writes a citation and its address as one link in each output format, and tells whether a link
 * may follow given prose; only the address in HTML is escaped here, and the citation goes out as
 * it comes.
 */
#include "link_format.h"

namespace veltaro {

namespace {

std::string attributeValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string linked(LinkFormat format, std::string_view citation, std::string_view url) {
    switch (format) {
    case LinkFormat::markdown:
        return "[" + std::string{citation} + "](" + std::string{url} + ")";
    case LinkFormat::html:
        return "<a href=\"" + attributeValue(url) + "\">" + std::string{citation} + "</a>";
    case LinkFormat::text:
        break;
    }
    return std::string{citation} + " <" + std::string{url} + ">";
}

bool linksAfter(LinkFormat format, std::string_view before) {
    if (format != LinkFormat::markdown) {
        return true;
    }
    // Backslashes at the end cancel out in pairs: "a" and three backslashes leave one that would
    // escape the link's bracket, while "!" and two end in a literal backslash.
    const std::size_t lastOther = before.find_last_not_of('\\');
    const std::size_t backslashes =
        before.size() - (lastOther == std::string_view::npos ? 0 : lastOther + 1);
    if (backslashes % 2 == 1) {
        return false;
    }
    return backslashes > 0 || !before.ends_with('!');
}

} // namespace veltaro
