#pragma once

#include "core/patterns.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

namespace veltaro::lookup_detail {

// Two ways to find the matches of the patterns, with the same results.
enum class Reading {
    // Each pattern starts only where its text can begin.
    fast,
    // Each pattern is searched over the whole text: the reference the fast reading is held to.
    plain,
};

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
    // Matching looked at the end of the text, so that more text could change the match.
    bool readsTheEnd = false;

    bool operator==(const PatternMatch&) const = default;
};

// The matches of the patterns in one text. It reads the text it is given, which must outlive it.
class PatternSearch {
  public:
    // Only matches that start at `from` or later are found; the look-arounds still see the
    // text before it.
    PatternSearch(const icu::UnicodeString& text, Reading reading, int32_t from = 0);

    // Every match of the pattern, left to right, each search resuming where the previous match
    // ended.
    std::vector<PatternMatch> matches(PatternId pattern) const;

    // Whether the pattern matches somewhere.
    bool matchesAnywhere(PatternId pattern) const;

    // The text of a span (empty for a group that took no part).
    std::u16string_view textOf(TextSpan span) const;

  private:
    const icu::UnicodeString& text_;
    int32_t from_;
    // Every pattern needs a decimal digit: without one the fast reading searches nothing.
    bool searched_;
};

} // namespace veltaro::lookup_detail
