#pragma once

#include "platform/screens.h"

#include <string_view>

namespace veltaro {

// A display's identifier: the 32-bit FNV-1a hash of its output (RandR monitor) name, which
// Qt gives as QScreen::name(). Stable across launches and reorderings of the outputs.
constexpr DisplayID displayIDOfName(std::string_view name) {
    DisplayID hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

} // namespace veltaro
