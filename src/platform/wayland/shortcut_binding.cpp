/*
 * Chooses a help text by looking for a known name in the desktop list, with a general text when
 * none matches.
 */
#include "platform/wayland/shortcut_binding.h"

namespace veltaro {

namespace {

// Compares whole entries, case included: "ubuntu:GNOME" yields "ubuntu", then "GNOME", which
// matches.
bool names(std::string_view desktops, std::string_view desktop) {
    // A colon-separated list, such as "ubuntu:GNOME".
    while (!desktops.empty()) {
        const auto end = desktops.find(':');
        if (desktops.substr(0, end) == desktop) {
            return true;
        }
        // After the last entry the view becomes empty, which ends the loop. Without this case,
        // npos + 1 would wrap to 0 and the same entry would be compared for ever.
        desktops = end == std::string_view::npos ? std::string_view() : desktops.substr(end + 1);
    }
    return false;
}

} // namespace

std::string shortcutBindingHelp(std::string_view currentDesktop) {
    if (names(currentDesktop, "GNOME")) {
        return "This desktop gives the shortcut to no application: add it in Settings, Keyboard, "
               "View and Customise Shortcuts, Custom Shortcuts, with the command "
               "veltaro --look-up.";
    }
    if (names(currentDesktop, "sway")) {
        return "This desktop gives the shortcut to no application: add "
               "\"bindsym --no-repeat Mod1+Shift+q exec veltaro --look-up\" (or Ctrl+Shift+q) "
               "to ~/.config/sway/config and reload sway.";
    }
    return "This desktop gives the shortcut to no application: bind it to the command "
           "veltaro --look-up in its keyboard settings.";
}

} // namespace veltaro
