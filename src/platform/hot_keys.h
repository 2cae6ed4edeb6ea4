#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace veltaro {

// A key combination in the portable encoding the application uses: the key's code on an
// ANSI keyboard layout (12 is Q) and a modifier mask (Shift 0x0200, Option/Alt 0x0800,
// Control 0x1000).
struct KeyCombination {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

using HotKeyRegistration = std::uint64_t;

// System-wide hot keys for this application only. Main thread.
class HotKeys {
  public:
    virtual ~HotKeys() = default;

    // Installs the press handler, called on the main thread with the id of the pressed
    // registration; false when presses cannot be received.
    virtual bool installHandler(std::function<void(std::uint32_t id)> onPress) = 0;
    virtual void removeHandler() = 0;

    // Called on the main thread with the registration, or none when another application
    // holds the combination.
    using Registered = std::function<void(std::optional<HotKeyRegistration>)>;
    // Registers the combination under an id. The answer comes during the call where the
    // desktop knows at once (X11), else once it answers (a portal, which may ask the user).
    virtual void registerHotKey(KeyCombination combination, std::uint32_t id,
                                Registered registered) = 0;
    virtual void unregisterHotKey(HotKeyRegistration registration) = 0;
};

} // namespace veltaro
