/*
 * Decides whether a window is a terminal by looking its names up in a fixed table. Both names of
 * the window class go through the same lookup, and one hit is enough. Names are lowered before the
 * comparison, so a table entry must be written in lower case or it can never match.
 */
#include "app/terminal_emulators.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace veltaro {

namespace {

// WM_CLASS instances and classes and Wayland app ids, in lower case.
constexpr std::string_view terminalClasses[] = {
    // xterm and its kin
    "xterm",
    "uxterm",
    "lxterm",
    "kterm",
    "rxvt",
    "urxvt",
    "rxvt-unicode",
    "aterm",
    "eterm",
    "mlterm",
    "st",
    "st-256color",
    "stterm",
    // VTE terminals
    "gnome-terminal",
    "gnome-terminal-server",
    "org.gnome.terminal",
    "org.gnome.console",
    "kgx",
    "org.gnome.ptyxis",
    "ptyxis",
    "xfce4-terminal",
    "org.xfce.terminal",
    "lxterminal",
    "mate-terminal",
    "tilix",
    "com.gexperts.tilix",
    "terminator",
    "sakura",
    "guake",
    "tilda",
    "roxterm",
    "io.elementary.terminal",
    "pantheon-terminal",
    "deepin-terminal",
    "com.raggesilver.blackbox",
    // Qt terminals
    "konsole",
    "org.kde.konsole",
    "yakuake",
    "org.kde.yakuake",
    "qterminal",
    "cool-retro-term",
    // GPU and other terminals
    "alacritty",
    "org.alacritty.alacritty",
    "kitty",
    "wezterm",
    "org.wezfurlong.wezterm",
    "foot",
    "footclient",
    "terminology",
    "com.mitchellh.ghostty",
    "contour",
    "rio",
    "tabby",
    "hyper",
};

// Compares whole names, not parts: "XTerm" becomes "xterm" and matches, while "steam" does not
// match the short entry "st".
bool isTerminalName(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::find(terminalClasses, std::string_view{lower}) != std::end(terminalClasses);
}

} // namespace

// A window whose instance was renamed to "scratch" is still recognised by the class "XTerm".
bool isTerminalEmulator(const WindowClass& windowClass) {
    return isTerminalName(windowClass.instance) || isTerminalName(windowClass.name);
}

} // namespace veltaro
