/*
 * Keeps one global hot key registered and runs an action when it is pressed. Requests queue in
 * waiting_ and go to the desktop one at a time, since an answer may come at once or much later.
 * registerAtLaunch builds on this by trying shortcuts in turn until one is granted.
 */
#include "app/global_shortcut.h"

#include <vector>

namespace veltaro {

GlobalShortcut::GlobalShortcut(HotKeys& hotKeys, std::function<void()> action)
    : hotKeys_(hotKeys), action_(std::move(action)) {
    // The handler calls back into this object, which lives until it removes the handler.
    handler_ = hotKeys_.installHandler([this](std::uint32_t id) { receive(id); });
}

GlobalShortcut::~GlobalShortcut() {
    // The handler points into this object, so it must be removed before the object is gone.
    if (registration_) {
        hotKeys_.unregisterHotKey(*registration_);
    }
    if (handler_) {
        hotKeys_.removeHandler();
    }
}

void GlobalShortcut::registerShortcut(Shortcut shortcut, std::function<void(bool)> done) {
    waiting_.push_back({shortcut, std::move(done)});
    startNext();
}

void GlobalShortcut::startNext() {
    // An answer that comes at once clears registering_ before the call returns, and the loop goes
    // on; a later one resumes the queue through registered.
    while (!registering_ && !waiting_.empty()) {
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        // The shortcut already held succeeds without a new registration; without a handler any
        // other fails, as its presses could not be received.
        if (current_ == request.shortcut || !handler_) {
            request.done(current_ == request.shortcut);
            continue;
        }
        // Set before the call, because the answer may arrive inside it.
        registering_ = true;
        hotKeys_.registerHotKey(
            keyCombination(request.shortcut), hotKeyID(request.shortcut),
            [weak = std::weak_ptr<GlobalShortcut*>(self_), &hotKeys = hotKeys_,
             request](std::optional<HotKeyRegistration> registration) {
                if (const auto self = weak.lock()) {
                    (*self)->registered(request, registration);
                } else if (registration) {
                    // The answer came after this object was destroyed, so nobody else would
                    // release the combination.
                    hotKeys.unregisterHotKey(*registration);
                }
            });
    }
}

void GlobalShortcut::registered(const Request& request,
                                std::optional<HotKeyRegistration> registration) {
    registering_ = false;
    if (registration) {
        // The old combination is released only once the new one is granted, so a refusal leaves it
        // working.
        if (registration_) {
            hotKeys_.unregisterHotKey(*registration_);
        }
        registration_ = registration;
        current_ = request.shortcut;
    }
    // Called after the state is settled, so the callback may itself request another shortcut.
    request.done(registration.has_value());
    startNext();
}

void GlobalShortcut::receive(std::uint32_t id) {
    // A press still queued for a combination released since is not ours any more.
    if (current_ && id == hotKeyID(*current_)) {
        action_();
    }
}

namespace {

void registerFirstFree(GlobalShortcut& shortcut, std::vector<Shortcut> candidates,
                       std::size_t next, std::function<void(std::optional<Shortcut>)> done) {
    // Every candidate was refused.
    if (next == candidates.size()) {
        done(std::nullopt);
        return;
    }
    const Shortcut candidate = candidates[next];
    // The object outlives every answer it passes on.
    shortcut.registerShortcut(candidate, [&shortcut, candidates = std::move(candidates), next,
                                          done = std::move(done), candidate](bool ok) mutable {
        if (ok) {
            done(candidate);
        } else {
            registerFirstFree(shortcut, std::move(candidates), next + 1, std::move(done));
        }
    });
}

} // namespace

void registerAtLaunch(GlobalShortcut& shortcut, const std::optional<std::string>& storedChoice,
                      std::function<void(std::optional<Shortcut>)> done) {
    // Any stored value other than that of controlShift, or none, leads to optionShift.
    const Shortcut preferred = storedChoice == std::string(rawValue(Shortcut::controlShift))
                                   ? Shortcut::controlShift
                                   : Shortcut::optionShift;
    std::vector<Shortcut> candidates{preferred};
    // The whole list follows the preferred shortcut, which can therefore be tried a second time.
    candidates.insert(candidates.end(), std::begin(allShortcuts), std::end(allShortcuts));
    registerFirstFree(shortcut, std::move(candidates), 0, std::move(done));
}

} // namespace veltaro
