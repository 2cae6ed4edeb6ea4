#pragma once

#include "platform/hot_keys.h"

namespace veltaro {

// Where the desktop offers no global shortcuts to applications (GNOME before 48, sway and
// the other wlroots compositors), the user binds `veltaro --look-up` to the combination in
// the desktop's own keyboard settings, and its presses reach the running Veltaro as a later
// start does. Every combination is then Veltaro's to show: this process cannot tell which
// keys the desktop has bound, and no press comes through here.
class CommandHotKeys final : public HotKeys {
  public:
    bool installHandler(std::function<void(std::uint32_t)>) override { return true; }
    void removeHandler() override {}
    void registerHotKey(KeyCombination, std::uint32_t id, Registered registered) override {
        registered(id);
    }
    void unregisterHotKey(HotKeyRegistration) override {}
};

} // namespace veltaro
