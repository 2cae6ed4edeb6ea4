/*
 * Keeps Caps Lock and Num Lock from affecting hot keys. The Num Lock bit is looked up on the
 * server, then added when grabbing and removed when comparing events.
 */
#include "platform/x11/x11_lock_modifiers.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace veltaro {

std::uint16_t numLockMask(Display* display) {
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    std::uint16_t mask = 0;
    // Unused slots of the map hold 0, so a missing Num Lock key must not be searched for.
    if (map != nullptr && numLock != 0) {
        for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                // The map has eight rows of max_keypermod keycodes. A match in row 4 gives 1 << 4,
                // which is Mod2Mask.
                if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) {
                    mask = static_cast<std::uint16_t>(1u << modifier);
                }
            }
        }
    }
    if (map != nullptr) {
        XFreeModifiermap(map);
    }
    return mask;
}

// When numLock is 0 the last two entries repeat the first two.
std::array<std::uint16_t, 4> lockVariants(std::uint16_t modifiers, std::uint16_t numLock) {
    return {modifiers, static_cast<std::uint16_t>(modifiers | LockMask),
            static_cast<std::uint16_t>(modifiers | numLock),
            static_cast<std::uint16_t>(modifiers | LockMask | numLock)};
}

std::uint16_t withoutLocks(std::uint16_t state, std::uint16_t numLock) {
    constexpr std::uint16_t modifierBits =
        ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    // Control with Num Lock on Mod2 and the first button held is 0x0114, which leaves 0x0004.
    return static_cast<std::uint16_t>(state & modifierBits & ~(LockMask | numLock));
}

} // namespace veltaro
