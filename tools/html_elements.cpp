/*
 * Two fixed lists of element names, searched linearly, decide how the HTML scanner treats what
 * follows a start tag.
 */
#include "html_elements.h"

#include <algorithm>
#include <array>

namespace veltaro {

namespace {

constexpr std::array<std::string_view, 8> rawTextElements{
    "iframe", "noembed", "noframes", "script", "style", "textarea", "title", "xmp"};

constexpr std::array<std::string_view, 10> otherProtectedElements{
    "a", "button", "code", "kbd", "math", "option", "pre", "samp", "select", "svg"};

bool contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Raw text elements count as protected too, so a caller that treats them differently has to ask
// isRawTextElement first.
bool isProtectedElement(std::string_view name) {
    return contains(rawTextElements, name) || contains(otherProtectedElements, name);
}

bool isRawTextElement(std::string_view name) {
    return contains(rawTextElements, name);
}

} // namespace veltaro
