/*
 * Registers hot keys as sessions of the GlobalShortcuts portal and turns its Activated signals
 * into calls of the handler. installHandler must come first, because it makes the connection that
 * registrations need. registerHotKey then posts bind to the worker, where the blocking calls run
 * one after another, and the result returns to the main thread, which alone reads and changes
 * bindings_. unregisterHotKey drops the binding at once and leaves the closing of the session to
 * the worker. Where KDE's shortcuts daemon answers, bind asks it for the key's holders before and
 * after the session is opened.
 */
#include "platform/wayland/portal_hot_keys.h"

#include "platform/common/dbus_calls.h"
#include "platform/wayland/portal_trigger.h"

#include <array>
#include <vector>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kdeShortcutsName = "org.kde.kglobalaccel";
// The first call starts the portal and its desktop's backend.
constexpr auto sessionTimeout = 5s;
constexpr auto callTimeout = 2s;

Deadline after(std::chrono::milliseconds wait) {
    return std::chrono::steady_clock::now() + wait;
}

// The session token names the application's shortcuts in Plasma 5.27's settings; one
// session per combination, so that a switch opens the new one before it closes the old one.
std::string sessionToken(std::uint32_t id) {
    // Id 1 gives "Veltaro", id 2 gives "Veltaro_2".
    return id == 1 ? "Veltaro" : "Veltaro_" + std::to_string(id);
}

// The list has one entry. It is returned as a floating reference, which the message it is put into
// takes over, so each message needs a list of its own.
GVariant* shortcutList(const std::string& shortcut, const std::string& trigger) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&properties, "{sv}", "description",
                          g_variant_new_string("Look Up Selected Text"));
    g_variant_builder_add(&properties, "{sv}", "preferred_trigger",
                          g_variant_new_string(trigger.c_str()));
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    g_variant_builder_add(&list, "(sa{sv})", shortcut.c_str(), &properties);
    return g_variant_builder_end(&list);
}

// A string or object path under `key` in a vardict.
std::optional<std::string> stringEntry(GVariant* dict, const char* key) {
    if (dict == nullptr)
        return std::nullopt;
    VariantPtr value(g_variant_lookup_value(dict, key, nullptr));
    if (!value || !(g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING) ||
                    g_variant_is_of_type(value.get(), G_VARIANT_TYPE_OBJECT_PATH)))
        return std::nullopt;
    // Works for both accepted types, and the text is copied into the result before `value` lets go
    // of it.
    return g_variant_get_string(value.get(), nullptr);
}

// Whether the portal's answer gives the shortcut a trigger.
bool hasTrigger(GVariant* results, const std::string& shortcut) {
    if (results == nullptr)
        return false;
    VariantPtr list(g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
    if (!list)
        return false;
    GVariantIter iter;
    g_variant_iter_init(&iter, list.get());
    const gchar* id = nullptr;
    GVariant* properties = nullptr;
    bool found = false;
    // `found` is tested first because each step hands out a new reference to `properties`: one
    // more step after the match would take a reference that nothing releases. `id` is only
    // borrowed from the list.
    while (!found && g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
        const VariantPtr owned(properties);
        const auto trigger = stringEntry(properties, "trigger_description");
        found = shortcut == id && trigger && !trigger->empty();
    }
    return found;
}

// KDE's global shortcuts daemon, where it runs: the components whose action holds the key,
// as (component, action) pairs; none when the daemon does not answer.
std::optional<std::vector<std::pair<std::string, std::string>>> kdeHolders(GDBusConnection* bus,
                                                                           int key) {
    // The flag keeps the question from starting the daemon on a desktop where it does not run. An
    // empty list and no list mean different things to bind: the first is a free key, the second a
    // desktop without an answering daemon.
    auto reply = callMethod(bus, G_DBUS_CALL_FLAGS_NO_AUTO_START, kdeShortcutsName, "/kglobalaccel",
                            "org.kde.KGlobalAccel", "getGlobalShortcutsByKey",
                            g_variant_new("(i)", key), "(a(ssssssaiai))", after(callTimeout));
    if (!reply)
        return std::nullopt;
    VariantPtr list(g_variant_get_child_value(reply.value().get(), 0));
    std::vector<std::pair<std::string, std::string>> holders;
    GVariantIter iter;
    g_variant_iter_init(&iter, list.get());
    const gchar* action = nullptr;
    const gchar* component = nullptr;
    // Of the eight fields only the first, the action, and the third, the component, are read; the
    // pair is stored the other way round.
    while (g_variant_iter_next(&iter, "(&s&s&s&s&s&s@ai@ai)", &action, nullptr, &component, nullptr,
                               nullptr, nullptr, nullptr, nullptr)) {
        holders.emplace_back(component, action);
    }
    return holders;
}

std::optional<std::string>
componentHolding(const std::vector<std::pair<std::string, std::string>>& holders,
                 const std::string& shortcut) {
    for (const auto& [component, action] : holders) {
        if (action == shortcut)
            return component;
    }
    return std::nullopt;
}

} // namespace

// May block for as long as sessionTimeout, since this can be the call that starts the portal.
bool PortalHotKeys::offered(DesktopPortal& portal) {
    return portal.version(shortcutsInterface, after(sessionTimeout)) > 0;
}

PortalHotKeys::~PortalHotKeys() {
    // Walks a copy, because unregisterHotKey erases from bindings_ itself. The releases it posts
    // still run: worker_ is the first member to be destroyed, while connection_ and portal_ are
    // still there.
    for (const auto& [registration, binding] : std::map(bindings_)) {
        unregisterHotKey(registration);
    }
    removeHandler();
}

bool PortalHotKeys::installHandler(std::function<void(std::uint32_t id)> onPress) {
    auto connection = portal_->connection(after(sessionTimeout));
    if (!connection)
        return false;
    connection_ = std::move(connection.value());
    onPress_ = std::move(onPress);
    // Subscribed from the main thread, so the signal comes through its main context, which
    // Qt's event loop runs.
    subscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), "org.freedesktop.portal.Desktop", shortcutsInterface, "Activated",
        "/org/freedesktop/portal/desktop", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onActivated, this,
        nullptr);
    return true;
}

// Can be called again or without a handler installed. connection_ stays, because sessions still
// have to be closed over it.
void PortalHotKeys::removeHandler() {
    if (subscription_ != 0) {
        g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
        subscription_ = 0;
    }
    onPress_ = nullptr;
}

void PortalHotKeys::onActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant* parameters, gpointer data) {
    auto& self = *static_cast<PortalHotKeys*>(data);
    // The type is checked before g_variant_get, which requires a value that fits its format
    // string.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})")) || !self.onPress_)
        return;
    const gchar* session = nullptr;
    const gchar* shortcut = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &shortcut, nullptr, nullptr);
    for (const auto& [registration, binding] : self.bindings_) {
        // The shortcut alone is not enough: it is made from the caller's id, so two registrations
        // with the same id differ only in their session.
        if (binding.session == session && binding.shortcut == shortcut) {
            self.onPress_(binding.id);
            // Ends the walk here, since the handler may have changed bindings_ under the loop.
            return;
        }
    }
}

// Gives the new session's object path, or none. Each of its requests may take up to
// sessionTimeout, which is why it runs on the worker.
std::optional<std::string> PortalHotKeys::openSession(const std::string& token,
                                                      const std::string& shortcut,
                                                      const std::string& trigger, bool bind) {
    auto created = portal_->request(
        shortcutsInterface, "CreateSession",
        [&](GVariantBuilder& options) {
            g_variant_builder_add(&options, "{sv}", "session_handle_token",
                                  g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "shortcuts", shortcutList(shortcut, trigger));
            return g_variant_new("(a{sv})", &options);
        },
        after(sessionTimeout));
    if (!created || created.value().code != 0)
        return std::nullopt;
    auto session = stringEntry(created.value().results.get(), "session_handle");
    if (!session)
        return std::nullopt;
    if (!bind) {
        return session;
    }
    // Other portals bind what BindShortcuts lists (GNOME asks the user).
    auto bound = portal_->request(
        shortcutsInterface, "BindShortcuts",
        [&](GVariantBuilder& options) {
            return g_variant_new("(o@a(sa{sv})sa{sv})", session->c_str(),
                                 shortcutList(shortcut, trigger), "", &options);
        },
        after(sessionTimeout));
    // A session whose shortcut got no trigger would never report a press, so it counts as a
    // failure and is closed, not left open in the portal.
    if (!bound || bound.value().code != 0 || !hasTrigger(bound.value().results.get(), shortcut)) {
        closeSession(*session);
        return std::nullopt;
    }
    return session;
}

// The answer is ignored: callers have already given the session up. The wait for it delays the
// worker's next job by at most callTimeout.
void PortalHotKeys::closeSession(const std::string& session) {
    callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NONE, "org.freedesktop.portal.Desktop", session,
               "org.freedesktop.portal.Session", "Close", nullptr, "()", after(callTimeout));
}

// `registered` is called exactly once while this object lives: before the return when there is no
// connection or the key cannot be named, otherwise later on the main thread. It gets none on
// failure.
void PortalHotKeys::registerHotKey(KeyCombination combination, std::uint32_t id,
                                   Registered registered) {
    const auto trigger = portalTrigger(combination);
    const auto key = kdeKeyCode(combination);
    if (!connection_ || !trigger || !key) {
        registered(std::nullopt);
        return;
    }
    // The job may use `this` because worker_ ends before the other members. The answer may reach
    // the main thread after this object is gone, so it carries only the weak pointer and then
    // touches nothing.
    worker_.post([this, trigger = *trigger, key = *key, id, registered = std::move(registered),
                  weak = std::weak_ptr<PortalHotKeys*>(self_)] {
        auto binding = bind(trigger, key, id);
        executor_.postToMain([weak, binding = std::move(binding), registered] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!binding) {
                registered(std::nullopt);
                return;
            }
            const HotKeyRegistration registration = (*self)->nextRegistration_++;
            (*self)->bindings_.emplace(registration, *binding);
            // Called after the binding is stored, so that the callback can already unregister it.
            registered(registration);
        });
    });
}

// Without an answer from KDE's daemon, the portal's own reply to BindShortcuts decides. With one,
// the key must be free or held under this same shortcut id: for id 1 a holder with the action
// "look-up-1" passes, while "look-up-2" or another program's action ends the attempt before a
// session is opened.
std::optional<PortalHotKeys::Binding> PortalHotKeys::bind(const std::string& trigger, int key,
                                                          std::uint32_t id) {
    const std::string shortcut = "look-up-" + std::to_string(id);
    const auto heldBefore = kdeHolders(connection_.get(), key);
    if (heldBefore) {
        for (const auto& [component, action] : *heldBefore) {
            if (action != shortcut)
                return std::nullopt;
        }
    }
    // Plasma binds the shortcuts given to CreateSession, and answers BindShortcuts by opening
    // its shortcut settings for the user: not at every start.
    const auto session = openSession(sessionToken(id), shortcut, trigger, !heldBefore);
    if (!session)
        return std::nullopt;
    Binding binding{*session, shortcut, {}, id};
    // Plasma gives no key that another application holds, and says nothing of it.
    if (heldBefore) {
        // Asked again because only the daemon shows whether the key was really given. No answer
        // counts as not given, and the session is closed.
        const auto heldAfter = kdeHolders(connection_.get(), key);
        const auto component = heldAfter ? componentHolding(*heldAfter, shortcut) : std::nullopt;
        if (!component) {
            closeSession(*session);
            return std::nullopt;
        }
        // Left empty on other desktops, which tells release that there is no action to remove.
        binding.component = *component;
    }
    return binding;
}

// An unknown registration is ignored. The job gets a copy of the binding because the entry is
// erased right away, so later presses no longer reach the handler even while the session is still
// open.
void PortalHotKeys::unregisterHotKey(HotKeyRegistration registration) {
    const auto found = bindings_.find(registration);
    if (found == bindings_.end())
        return;
    worker_.post([this, binding = found->second] { release(binding); });
    bindings_.erase(found);
}

void PortalHotKeys::release(const Binding& binding) {
    closeSession(binding.session);
    // Plasma keeps a closed session's key bound, taking every press of it from the other
    // applications, until its action is removed.
    if (!binding.component.empty()) {
        // "^as" reads C strings up to the closing null and copies them, so the temporary array
        // need only last for this statement.
        callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NO_AUTO_START, kdeShortcutsName,
                   "/kglobalaccel", "org.kde.KGlobalAccel", "unRegister",
                   g_variant_new("(^as)",
                                 std::array<const gchar*, 5>{binding.component.c_str(),
                                                             binding.shortcut.c_str(), "", "",
                                                             nullptr}
                                     .data()),
                   "()", after(callTimeout));
    }
}

} // namespace veltaro
