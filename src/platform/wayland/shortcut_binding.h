#pragma once

#include <string>
#include <string_view>

namespace veltaro {

// How to bind `veltaro --look-up` to the chosen combination in the keyboard settings of a
// desktop that gives applications no global shortcut. currentDesktop: XDG_CURRENT_DESKTOP.
std::string shortcutBindingHelp(std::string_view currentDesktop);

} // namespace veltaro
