#pragma once

#include "app/shortcut.h"
#include "platform/hot_keys.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltaro {

// The one registered global shortcut. A switch registers the new combination before it
// releases the old one, so a failed switch keeps the shortcut that works. The desktop may
// answer a registration later (a portal that asks the user): requests made meanwhile wait
// their turn, and a registration answered after this object went is released. Main thread.
class GlobalShortcut {
  public:
    GlobalShortcut(HotKeys& hotKeys, std::function<void()> action);
    ~GlobalShortcut();
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    // Makes the combination the registered one; `done` gets true on success, also when it
    // already is: during the call where the desktop answers at once, else once it answers.
    void registerShortcut(Shortcut shortcut, std::function<void(bool)> done);
    std::optional<Shortcut> current() const { return current_; }

  private:
    struct Request {
        Shortcut shortcut;
        std::function<void(bool)> done;
    };

    void receive(std::uint32_t id);
    // Starts the first waiting request, unless one is being answered.
    void startNext();
    void registered(const Request& request, std::optional<HotKeyRegistration> registration);

    HotKeys& hotKeys_;
    bool handler_ = false;
    std::optional<HotKeyRegistration> registration_;
    std::optional<Shortcut> current_;
    std::function<void()> action_;
    std::deque<Request> waiting_;
    bool registering_ = false;
    // Held weakly by the answers still to come.
    std::shared_ptr<GlobalShortcut*> self_ = std::make_shared<GlobalShortcut*>(this);
};

// The launch registration: the stored choice first, then every combination in order; `done`
// gets the one registered, or none. The stored preference itself is left alone, so the next
// launch tries the user's choice again.
void registerAtLaunch(GlobalShortcut& shortcut, const std::optional<std::string>& storedChoice,
                      std::function<void(std::optional<Shortcut>)> done);

} // namespace veltaro
