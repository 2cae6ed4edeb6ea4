#pragma once

#include <cstdint>
#include <unicode/regex.h>
#include <vector>

namespace veltaro::lookup_detail {

struct CaptureRecord {
    // Start and end of the whole match, in UTF-16 code units.
    int32_t position;
    int32_t end;
    // One text per capture group, group 1 first; empty for a group that took no part.
    std::vector<icu::UnicodeString> groups;
};

// Every match of the pattern in the text that starts at `from` or later, left to right, each
// search resuming where the previous match ended. Look-arounds see the text before `from`.
std::vector<CaptureRecord> captures(const icu::RegexPattern& pattern,
                                    const icu::UnicodeString& text, int32_t from = 0);

// Whether the pattern matches somewhere in the text.
bool matchesAnywhere(const icu::RegexPattern& pattern, const icu::UnicodeString& text);

} // namespace veltaro::lookup_detail
