#include "app/global_shortcut.h"

namespace veltaro {

GlobalShortcut::GlobalShortcut(HotKeys& hotKeys, std::function<void()> action)
    : hotKeys_(hotKeys), action_(std::move(action)) {
    // The handler calls back into this object, which lives until it removes the handler.
    handler_ = hotKeys_.installHandler([this](std::uint32_t id) { receive(id); });
}

GlobalShortcut::~GlobalShortcut() {
    if (registration_) {
        hotKeys_.unregisterHotKey(*registration_);
    }
    if (handler_) {
        hotKeys_.removeHandler();
    }
}

bool GlobalShortcut::registerShortcut(Shortcut shortcut) {
    if (current_ == shortcut) {
        return true;
    }
    if (!handler_) {
        return false;
    }
    auto registration = hotKeys_.registerHotKey(keyCombination(shortcut), hotKeyID(shortcut));
    if (!registration) {
        return false;
    }
    if (registration_) {
        hotKeys_.unregisterHotKey(*registration_);
    }
    registration_ = registration;
    current_ = shortcut;
    return true;
}

void GlobalShortcut::receive(std::uint32_t id) {
    // A press still queued for a combination released since is not ours any more.
    if (current_ && id == hotKeyID(*current_)) {
        action_();
    }
}

std::optional<Shortcut> registerAtLaunch(GlobalShortcut& shortcut,
                                         const std::optional<std::string>& storedChoice) {
    Shortcut preferred = storedChoice == std::string(rawValue(Shortcut::controlShift))
                             ? Shortcut::controlShift
                             : Shortcut::optionShift;
    if (shortcut.registerShortcut(preferred)) {
        return preferred;
    }
    for (Shortcut candidate : allShortcuts) {
        if (shortcut.registerShortcut(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace veltaro
