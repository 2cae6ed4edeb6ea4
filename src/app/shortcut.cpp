/*
 * Maps each global shortcut to its raw string, its display texts, its key combination and its
 * hot-key id, with every direct mapping testing for controlShift and giving the optionShift answer
 * otherwise.
 */
#include "app/shortcut.h"

#include "app/wording.h"

namespace veltaro {

namespace {

// Q on an ANSI layout; Shift, Alt (Option) and Control modifier bits.
constexpr std::uint32_t keyQ = 12;
constexpr std::uint32_t shiftMask = 0x0200;
constexpr std::uint32_t optionMask = 0x0800;
constexpr std::uint32_t controlMask = 0x1000;

} // namespace

std::string_view rawValue(Shortcut shortcut) {
    return shortcut == Shortcut::controlShift ? "controlShift" : "optionShift";
}

// Compares against rawValue() itself, so the two directions cannot drift apart. The match is exact
// and case-sensitive: "optionshift" gives none.
std::optional<Shortcut> shortcutFromRawValue(std::string_view raw) {
    for (Shortcut shortcut : allShortcuts) {
        if (rawValue(shortcut) == raw) {
            return shortcut;
        }
    }
    return std::nullopt;
}

std::string_view glyphs(Shortcut shortcut) {
    return text(shortcut == Shortcut::controlShift ? Text::controlShiftGlyphs
                                                   : Text::optionShiftGlyphs);
}

std::string_view title(Shortcut shortcut) {
    return text(shortcut == Shortcut::controlShift ? Text::controlShiftTitle
                                                   : Text::optionShiftTitle);
}

KeyCombination keyCombination(Shortcut shortcut) {
    // Only the second modifier varies: controlShift gives 0x1000 | 0x0200 = 0x1200, optionShift
    // 0x0800 | 0x0200 = 0x0A00.
    std::uint32_t modifier = shortcut == Shortcut::controlShift ? controlMask : optionMask;
    return {keyQ, modifier | shiftMask};
}

std::uint32_t hotKeyID(Shortcut shortcut) {
    return shortcut == Shortcut::controlShift ? 2 : 1;
}

} // namespace veltaro
