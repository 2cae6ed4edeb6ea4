#pragma once

#include "core/patterns.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltaro::lookup_detail {

// Where each pattern can begin in a text, found in one pass over it: at a leading word of the
// pattern with no letter or digit right before it (every pattern with leading words begins with
// that look-behind); nowhere in a text without a decimal digit (no pattern matches without
// one). The text is a reference text: after NFKC the only characters that fold to ASCII
// letters are the ASCII letters themselves.
class PatternStarts {
  public:
    explicit PatternStarts(std::u16string_view text);

    struct Start {
        int32_t position;
        // Bit i: PatternId i can begin here.
        std::uint16_t patterns;

        bool begins(PatternId pattern) const {
            return (patterns >> static_cast<unsigned>(pattern) & 1u) != 0;
        }
    };

    // In text order.
    const std::vector<Start>& all() const { return starts_; }

    bool hasDecimalDigit() const { return hasDecimalDigit_; }

  private:
    std::vector<Start> starts_;
    bool hasDecimalDigit_ = false;
};

} // namespace veltaro::lookup_detail
