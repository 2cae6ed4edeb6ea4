#pragma once

#include <array>
#include <cstdint>

namespace veltaro::lookup_detail {

// A span of the text in UTF-16 code units; both ends are -1 for a group that took no part.
struct TextSpan {
    int32_t start = -1;
    int32_t end = -1;

    bool operator==(const TextSpan&) const = default;
};

struct PatternMatch {
    TextSpan whole;
    // Group 1 first; the groups a pattern does not have stay empty.
    std::array<TextSpan, 3> groups;

    bool operator==(const PatternMatch&) const = default;
};

} // namespace veltaro::lookup_detail
