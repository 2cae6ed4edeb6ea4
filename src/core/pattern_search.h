#pragma once

#include "core/pattern_match.h"
#include "core/pattern_starts.h"
#include "core/patterns.h"

#include <cstdint>
#include <optional>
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

// ICU's match of the pattern that begins at the start, the bounds transparent so that the
// look-arounds see the text around.
std::optional<PatternMatch> icuMatchAt(PatternId pattern, const icu::UnicodeString& text,
                                       int32_t start);

// The matches of the patterns in one reference text (see referenceText). It reads the text it
// is given, which must outlive it.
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

    // The text searched, and the text of a span (empty for a group that took no part).
    std::u16string_view text() const;
    std::u16string_view textOf(TextSpan span) const;

  private:
    const icu::UnicodeString& text_;
    Reading reading_;
    int32_t from_;
    // Every pattern needs a decimal digit: without one the fast reading searches nothing.
    bool searched_ = true;
    // Where the fast reading starts the patterns that have leading words.
    std::optional<PatternStarts> starts_;

    std::vector<PatternMatch> plainMatches(PatternId pattern) const;
    bool mayMatchFromTheStart(PatternId pattern) const;
    std::vector<PatternMatch> matchesFromStarts(PatternId pattern) const;
};

} // namespace veltaro::lookup_detail
