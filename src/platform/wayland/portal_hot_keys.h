#pragma once

#include "platform/executor.h"
#include "platform/hot_keys.h"
#include "platform/wayland/desktop_portal.h"
#include "platform/wayland/serial_worker.h"

#include <map>
#include <memory>
#include <string>

namespace veltaro {

// Hot keys through the GlobalShortcuts portal (Plasma 5.27 and later, GNOME 48 and later,
// Hyprland): one portal session a combination, its shortcut given when the session is made
// (Plasma 5.27 takes the list only then) with the combination as preferred trigger. The
// portal says which trigger it gave, but Plasma names the preferred one even when another
// application holds it; there KDE's global shortcuts daemon tells who holds the key, so a
// combination held elsewhere fails as it does on X11. The portal's calls run in order on a
// thread of their own (GNOME asks the user before it binds), and their answers come back on
// the main thread, through the executor. Presses come as the portal's Activated signal, on
// the main thread. Main thread.
class PortalHotKeys final : public HotKeys {
  public:
    PortalHotKeys(std::shared_ptr<DesktopPortal> portal, Executor& executor)
        : portal_(std::move(portal)), executor_(executor) {}
    ~PortalHotKeys() override;
    PortalHotKeys(const PortalHotKeys&) = delete;
    PortalHotKeys& operator=(const PortalHotKeys&) = delete;

    // Whether the desktop's portal offers global shortcuts.
    static bool offered(DesktopPortal& portal);

    bool installHandler(std::function<void(std::uint32_t id)> onPress) override;
    void removeHandler() override;
    void registerHotKey(KeyCombination combination, std::uint32_t id,
                        Registered registered) override;
    void unregisterHotKey(HotKeyRegistration registration) override;

  private:
    struct Binding {
        std::string session;   // the portal session's object path
        std::string shortcut;  // the shortcut's id in it
        std::string component; // KDE's name for the application's shortcuts, if known
        std::uint32_t id = 0;
    };

    static void onActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant* parameters, gpointer self);
    // On the worker: the portal's part of a registration and of its release.
    std::optional<Binding> bind(const std::string& trigger, int key, std::uint32_t id);
    std::optional<std::string> openSession(const std::string& token, const std::string& shortcut,
                                           const std::string& trigger, bool bind);
    void closeSession(const std::string& session);
    void release(const Binding& binding);

    std::shared_ptr<DesktopPortal> portal_;
    Executor& executor_;
    ObjectPtr<GDBusConnection> connection_;
    unsigned subscription_ = 0;
    std::function<void(std::uint32_t)> onPress_;
    std::map<HotKeyRegistration, Binding> bindings_;
    HotKeyRegistration nextRegistration_ = 1;
    // Held weakly by the answers on their way to the main thread.
    std::shared_ptr<PortalHotKeys*> self_ = std::make_shared<PortalHotKeys*>(this);
    // Last, so that it ends first, after the calls still queued.
    SerialWorker worker_;
};

} // namespace veltaro
