#pragma once

#include "core/patterns.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace veltaro::lookup_detail {

// Where each pattern can begin in a text, found in one pass over it: at a leading word of the
// pattern with no letter or digit right before it (every pattern with leading words begins with
// that look-behind), and only where one of the pattern's name words comes before the next
// decimal digit (no pattern matches without a digit).
class PatternStarts {
  public:
    explicit PatternStarts(std::u16string_view text);

    // In text order; empty for a pattern without leading words.
    const std::vector<int32_t>& of(PatternId pattern) const {
        return starts_[static_cast<std::size_t>(pattern)];
    }

    bool hasDecimalDigit() const { return hasDecimalDigit_; }

  private:
    std::array<std::vector<int32_t>, patternCount> starts_;
    bool hasDecimalDigit_ = false;
};

} // namespace veltaro::lookup_detail
