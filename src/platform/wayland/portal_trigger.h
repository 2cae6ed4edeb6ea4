#pragma once

#include "platform/hot_keys.h"

#include <optional>
#include <string>

namespace veltaro {

// A key combination as the GlobalShortcuts portal's preferred trigger ("ALT+SHIFT+q", the
// XDG shortcuts form); none for a key it has no name for.
std::optional<std::string> portalTrigger(KeyCombination combination);

// The same combination as KDE's global shortcuts daemon numbers it (a Qt key code with Qt's
// modifier bits).
std::optional<int> kdeKeyCode(KeyCombination combination);

} // namespace veltaro
