#pragma once

#include "core/pattern_match.h"
#include "core/patterns.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltaro::lookup_detail {

// Whether citationMatchAt reads the pattern: the Quran keyword form and the six hadith patterns.
bool hasCitationMatcher(PatternId pattern);

// The match of the pattern that begins at the start, read by hand: the same match, with the
// same groups, as ICU's matching of the pattern there with transparent bounds.
std::optional<PatternMatch> citationMatchAt(PatternId pattern, std::u16string_view text,
                                            int32_t start);

} // namespace veltaro::lookup_detail
