#pragma once

#include "platform/hot_keys.h"

#include <cstdint>
#include <optional>

namespace veltaro {

// A key combination in X11's terms: the key's keysym and the core modifier mask.
struct X11KeyCombination {
    unsigned long keysym = 0;
    std::uint16_t modifiers = 0;
    friend bool operator==(const X11KeyCombination&, const X11KeyCombination&) = default;
};

// None when the key or a modifier has no X11 counterpart here.
std::optional<X11KeyCombination> toX11(KeyCombination combination);

} // namespace veltaro
