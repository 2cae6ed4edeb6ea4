/*
 * Presses Ctrl+Insert through a portal session that is opened on demand and then kept in session_.
 * prepare and post hold the mutex and run their step through withRetries; the step asks session()
 * for the stored handle, or has openSession make its three requests in order: create the session,
 * select the keyboard, start. post drops the handle when a key fails, so that its next attempt
 * opens a new session. A refusal at the start sets refused_, which ends the retries and keeps
 * later calls from reaching the portal.
 */
#include "platform/wayland/wayland_copy_keystroke.h"

#include <array>
#include <thread>

namespace veltaro {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* remoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* restoreTokenKey = "remoteDesktopRestoreToken";
constexpr std::uint32_t keyboardDevice = 1;
// Until the user revokes it; version 2 of the portal knows it.
constexpr std::uint32_t persistUntilRevoked = 2;
constexpr std::uint32_t refusedByUser = 1;

constexpr auto setupWait = 2s;
// Starting may ask the user, who needs the time to read the question.
constexpr auto startWait = 60s;
constexpr auto keyWait = 500ms;
constexpr int attempts = 3;
constexpr auto retryPause = 150ms;

// Evdev key codes. The shortcut's keys go up first: held, they would turn Ctrl+Insert into
// another combination. The compositor passes on only the releases of keys that are down.
constexpr std::array<std::int32_t, 9> shortcutKeys = {
    56,  100, // Alt
    42,  54,  // Shift
    29,  97,  // Control
    125, 126, // Super
    16,       // Q
};
constexpr std::int32_t control = 29;
constexpr std::int32_t insert = 110;
constexpr std::uint32_t released = 0;
constexpr std::uint32_t pressed = 1;

std::optional<std::string> stringResult(const DesktopPortal::Response& response, const char* key) {
    const gchar* value = nullptr;
    // The "&s" format lends a pointer into the results, so the text is copied before it leaves. No
    // results, a missing key and a value that is not a string all give nullopt.
    if (response.results && g_variant_lookup(response.results.get(), key, "&s", &value)) {
        return std::string(value);
    }
    return std::nullopt;
}

PlatformError refusal(const DesktopPortal::Response& response, const char* step) {
    return PlatformError{std::string("the remote desktop portal's ") + step +
                         (response.code == refusedByUser ? " was refused" : " failed")};
}

} // namespace

WaylandCopyKeystroke::WaylandCopyKeystroke(std::shared_ptr<DesktopPortal> portal,
                                           Preferences& preferences, Executor& executor)
    : portal_(std::move(portal)), preferences_(preferences), executor_(executor),
      restoreToken_(preferences.string(restoreTokenKey)) {
    // Starts the portal now, off the main thread, so that it is ready for the first copy.
    executor.runInBackground(
        [portal = portal_] { portal->version(remoteDesktop, SteadyClock::now() + setupWait); });
}

bool WaylandCopyKeystroke::prepare() {
    std::lock_guard lock(mutex_);
    return withRetries([this] { return session().ok(); });
}

bool WaylandCopyKeystroke::post() {
    std::lock_guard lock(mutex_);
    return withRetries([this] {
        if (const auto handle = session(); handle && pressKeys(handle.value())) {
            return true;
        }
        // The stored handle may name a session that has ended, and every retry would use it again
        // if it stayed. prepare succeeds on a stored handle without asking the portal, so an ended
        // session first shows here.
        session_.reset();
        return false;
    });
}

// Again after a failure: the user may have ended the session meanwhile, and a portal that
// has only just started may not know the screens yet (KDE's refuses to start then).
bool WaylandCopyKeystroke::withRetries(const std::function<bool()>& step) {
    for (int attempt = 0; attempt < attempts && !refused_; ++attempt) {
        // The pauses are 0, 150 and 300 ms: the first attempt starts at once, and a step that
        // fails three times has slept 450 ms in all, with the caller's mutex held. A refusal
        // during a step ends the loop before the next pause.
        std::this_thread::sleep_for(attempt * retryPause);
        if (step()) {
            return true;
        }
    }
    return false;
}

Result<std::string> WaylandCopyKeystroke::session() {
    if (session_) {
        return *session_;
    }
    if (refused_) {
        return PlatformError{"the user refused the remote desktop session"};
    }
    auto opened = openSession();
    if (opened) {
        session_ = opened.value();
    }
    return opened;
}

Result<std::string> WaylandCopyKeystroke::openSession() {
    const std::string sessionToken = portal_->newToken();
    auto created = portal_->request(
        remoteDesktop, "CreateSession",
        [&](GVariantBuilder& options) {
            g_variant_builder_add(&options, "{sv}", "session_handle_token",
                                  g_variant_new_string(sessionToken.c_str()));
            return g_variant_new("(a{sv})", &options);
        },
        SteadyClock::now() + setupWait);
    if (!created) {
        return created.error();
    }
    const auto session = stringResult(created.value(), "session_handle");
    // Code 0 without a handle is a failure as well, because the next two requests name the session
    // by that handle.
    if (created.value().code != 0 || !session) {
        return refusal(created.value(), "session");
    }

    // The constant serves here as the portal version too, both being 2. An older portal is sent
    // neither persist_mode nor the restore token.
    const bool persists =
        portal_->version(remoteDesktop, SteadyClock::now() + setupWait) >= persistUntilRevoked;
    auto selected = portal_->request(
        remoteDesktop, "SelectDevices",
        [&](GVariantBuilder& options) {
            g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(keyboardDevice));
            if (persists) {
                g_variant_builder_add(&options, "{sv}", "persist_mode",
                                      g_variant_new_uint32(persistUntilRevoked));
                if (restoreToken_) {
                    g_variant_builder_add(&options, "{sv}", "restore_token",
                                          g_variant_new_string(restoreToken_->c_str()));
                }
            }
            return g_variant_new("(oa{sv})", session->c_str(), &options);
        },
        SteadyClock::now() + setupWait);
    if (!selected) {
        return selected.error();
    }
    if (selected.value().code != 0) {
        return refusal(selected.value(), "keyboard");
    }

    auto started = portal_->request(
        remoteDesktop, "Start",
        [&](GVariantBuilder& options) {
            return g_variant_new("(osa{sv})", session->c_str(), "", &options);
        },
        SteadyClock::now() + startWait);
    if (!started) {
        return started.error();
    }
    if (started.value().code != 0) {
        // Only code 1 in answer to the start counts as the user's refusal for the rest of the run.
        // Any other nonzero code leaves the flag false, so withRetries may try again.
        refused_ = started.value().code == refusedByUser;
        return refusal(started.value(), "start");
    }
    // A bit mask that stays 0 when the results lack the entry. A value of 3 includes the keyboard
    // bit and passes; 2 does not, and the session is given up though it started.
    std::uint32_t devices = 0;
    g_variant_lookup(started.value().results.get(), "devices", "u", &devices);
    if ((devices & keyboardDevice) == 0) {
        return PlatformError{"the remote desktop session has no keyboard"};
    }
    // Each start gives a new token and spends the old one.
    if (const auto token = stringResult(started.value(), "restore_token")) {
        keepRestoreToken(*token);
    }
    return *session;
}

bool WaylandCopyKeystroke::pressKeys(const std::string& session) {
    const auto key = [&](std::int32_t code, std::uint32_t state) {
        // g_variant_new consumes the builder, so each key event needs a fresh one, even for empty
        // options.
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        return portal_
            ->call(remoteDesktop, "NotifyKeyboardKeycode",
                   g_variant_new("(oa{sv}iu)", session.c_str(), &options, code, state), "()",
                   SteadyClock::now() + keyWait)
            .ok();
    };
    for (const std::int32_t code : shortcutKeys) {
        if (!key(code, released)) {
            return false;
        }
    }
    // Control goes down before Insert and up after it, so that Insert arrives with Control held.
    // Each event is sent only once the one before it succeeded, and each of the 13 calls, releases
    // included, has its own 500 ms limit.
    return key(control, pressed) && key(insert, pressed) && key(insert, released) &&
           key(control, released);
}

void WaylandCopyKeystroke::keepRestoreToken(const std::string& token) {
    // Set at once under the caller's mutex, so a session reopened in this run uses the new token
    // without waiting for the main thread. The posted task copies the token but refers to the
    // preferences, which must still exist when it runs.
    restoreToken_ = token;
    executor_.postToMain(
        [&preferences = preferences_, token] { preferences.setString(restoreTokenKey, token); });
}

} // namespace veltaro
