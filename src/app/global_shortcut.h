#pragma once

#include "app/shortcut.h"
#include "platform/hot_keys.h"

#include <functional>
#include <optional>
#include <string>

namespace veltaro {

// The one registered global shortcut. A switch registers the new combination before it
// releases the old one, so a failed switch keeps the shortcut that works. Main thread.
class GlobalShortcut {
  public:
    GlobalShortcut(HotKeys& hotKeys, std::function<void()> action);
    ~GlobalShortcut();
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    // Makes the combination the registered one; true on success, also when it already is.
    bool registerShortcut(Shortcut shortcut);
    std::optional<Shortcut> current() const { return current_; }

  private:
    void receive(std::uint32_t id);

    HotKeys& hotKeys_;
    bool handler_ = false;
    std::optional<HotKeyRegistration> registration_;
    std::optional<Shortcut> current_;
    std::function<void()> action_;
};

// The launch registration: the stored choice first, then every combination in order. The
// stored preference itself is left alone, so the next launch tries the user's choice again.
std::optional<Shortcut> registerAtLaunch(GlobalShortcut& shortcut,
                                         const std::optional<std::string>& storedChoice);

} // namespace veltaro
