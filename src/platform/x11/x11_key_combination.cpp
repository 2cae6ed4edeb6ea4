/*
 * Translates a portable key combination into a keysym and an X11 modifier mask. Only letter keys
 * with Shift, Option and Control are known. Anything else gives nothing, so a caller never grabs a
 * combination that differs from the one asked for.
 */
#include "platform/x11/x11_key_combination.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <array>
#include <utility>

namespace veltaro {

namespace {

// The letter keys of the ANSI layout by their portable code.
constexpr std::array<std::pair<std::uint32_t, unsigned long>, 26> letterKeys = {{
    {0, XK_a},  {1, XK_s},  {2, XK_d},  {3, XK_f},  {4, XK_h},  {5, XK_g},  {6, XK_z},
    {7, XK_x},  {8, XK_c},  {9, XK_v},  {11, XK_b}, {12, XK_q}, {13, XK_w}, {14, XK_e},
    {15, XK_r}, {16, XK_y}, {17, XK_t}, {31, XK_o}, {32, XK_u}, {34, XK_i}, {35, XK_p},
    {37, XK_l}, {38, XK_j}, {40, XK_k}, {45, XK_n}, {46, XK_m},
}};

constexpr std::uint32_t shiftKey = 0x0200;
constexpr std::uint32_t optionKey = 0x0800;
constexpr std::uint32_t controlKey = 0x1000;

} // namespace

std::optional<X11KeyCombination> toX11(KeyCombination combination) {
    // An unknown modifier bit refuses the combination instead of being dropped: 0x0300 leaves
    // 0x0100 after masking and is turned down.
    if ((combination.modifiers & ~(shiftKey | optionKey | controlKey)) != 0) {
        return std::nullopt;
    }
    for (const auto& [code, keysym] : letterKeys) {
        if (code == combination.keyCode) {
            // Key code 12 with modifiers 0x1800 becomes XK_q with Mod1Mask and ControlMask.
            std::uint16_t modifiers = 0;
            if (combination.modifiers & shiftKey) {
                modifiers |= ShiftMask;
            }
            if (combination.modifiers & optionKey) {
                // Mod1 is the modifier that usually carries Alt.
                modifiers |= Mod1Mask;
            }
            if (combination.modifiers & controlKey) {
                modifiers |= ControlMask;
            }
            return X11KeyCombination{keysym, modifiers};
        }
    }
    return std::nullopt;
}

} // namespace veltaro
