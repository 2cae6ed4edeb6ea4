/*
 * Translates a key combination into the two forms the hot keys need: text for the portal and a
 * number for KDE's daemon. Both give none for the same input, an unlisted key or an unknown
 * modifier bit.
 */
#include "platform/wayland/portal_trigger.h"

#include <array>
#include <utility>

namespace veltaro {

namespace {

constexpr std::uint32_t shiftMask = 0x0200;
constexpr std::uint32_t altMask = 0x0800;
constexpr std::uint32_t controlMask = 0x1000;

// `name` must be a lower-case letter from a to z, since kdeKeyCode counts from 'a'.
struct Letter {
    std::uint32_t ansiKeyCode;
    char name;
};

// The keys of the application's combinations, by their ANSI key code.
constexpr std::array letters{Letter{12, 'q'}};

std::optional<char> letterOf(std::uint32_t keyCode) {
    for (const Letter& letter : letters) {
        if (letter.ansiKeyCode == keyCode) {
            return letter.name;
        }
    }
    return std::nullopt;
}

// An unknown bit rejects the whole combination; dropping it would bind a different one.
bool onlyKnownModifiers(std::uint32_t modifiers) {
    return (modifiers & ~(shiftMask | altMask | controlMask)) == 0;
}

} // namespace

std::optional<std::string> portalTrigger(KeyCombination combination) {
    const auto letter = letterOf(combination.keyCode);
    if (!letter || !onlyKnownModifiers(combination.modifiers)) {
        return std::nullopt;
    }
    std::string trigger;
    for (const auto& [mask, name] : {std::pair{controlMask, "CTRL+"}, std::pair{altMask, "ALT+"},
                                     std::pair{shiftMask, "SHIFT+"}}) {
        // Key 12 with modifiers 0x0A00 gives "ALT+SHIFT+q".
        if (combination.modifiers & mask) {
            trigger += name;
        }
    }
    return trigger + *letter;
}

// For the same combination, 'q' is 16 letters after 'a', so 0x41 + 16 = 0x51, and Shift and Alt
// make it 0x0A000051.
std::optional<int> kdeKeyCode(KeyCombination combination) {
    const auto letter = letterOf(combination.keyCode);
    if (!letter || !onlyKnownModifiers(combination.modifiers)) {
        return std::nullopt;
    }
    // Qt::Key_A is 0x41; Qt's modifier bits.
    int code = 0x41 + (*letter - 'a');
    if (combination.modifiers & shiftMask)
        code |= 0x02000000;
    if (combination.modifiers & controlMask)
        code |= 0x04000000;
    if (combination.modifiers & altMask)
        code |= 0x08000000;
    return code;
}

} // namespace veltaro
