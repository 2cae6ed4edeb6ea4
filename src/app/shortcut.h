#pragma once

#include "platform/hot_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltaro {

// The two global key combinations Veltaro offers.
enum class Shortcut { optionShift, controlShift };

inline constexpr std::array<Shortcut, 2> allShortcuts = {Shortcut::optionShift,
                                                         Shortcut::controlShift};

std::string_view rawValue(Shortcut shortcut);
std::optional<Shortcut> shortcutFromRawValue(std::string_view raw);
// The short form: "⌥⇧Q", "⌃⇧Q" on macOS; the key names on Linux (see wording.h).
std::string_view glyphs(Shortcut shortcut);
// The long form shown in the popup's tooltip and setup page.
std::string_view title(Shortcut shortcut);
KeyCombination keyCombination(Shortcut shortcut);
std::uint32_t hotKeyID(Shortcut shortcut);

} // namespace veltaro
