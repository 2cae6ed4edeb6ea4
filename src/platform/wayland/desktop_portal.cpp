/*
 * Talks to the desktop portal over one session-bus connection, kept together with the sender name
 * that request paths need. Plain calls return the method's reply itself. A request instead works
 * out the path of its Request object from sender and token, subscribes to the Response there,
 * makes the call, and then runs a private main context until the answer or the deadline comes. The
 * subscription and the context are gone before the request returns.
 */
#include "platform/wayland/desktop_portal.h"

#include <algorithm>
#include <atomic>

namespace veltaro {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr auto closeWait = std::chrono::milliseconds(200);

// What the Response signal of one request brought, and whether its subscription has gone.
struct Answer {
    bool received = false;
    // Set by the subscription's destroy notify; until then GDBus may still use the pointer to this
    // struct.
    bool released = false;
    DesktopPortal::Response response;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
    auto& answer = *static_cast<Answer*>(data);
    // The first well-formed answer counts and later ones are ignored. g_variant_get needs the type
    // checked beforehand.
    if (answer.received || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
        return;
    }
    GVariant* results = nullptr;
    // The `@` format hands over a new reference to the dictionary, which VariantPtr then owns.
    g_variant_get(parameters, "(u@a{sv})", &answer.response.code, &results);
    answer.response.results = VariantPtr(results);
    answer.received = true;
}

} // namespace

Result<std::shared_ptr<const DesktopPortal::Link>> DesktopPortal::link(Deadline deadline) {
    // The lock is held while connecting, so that two first callers end up with one connection.
    // Callers hold the link by shared_ptr, so one that is replaced here stays alive until their
    // calls end.
    std::lock_guard lock(mutex_);
    if (link_ && !g_dbus_connection_is_closed(link_->connection.get())) {
        return link_;
    }
    auto connection = connectToSessionBus(deadline);
    if (!connection) {
        return connection.error();
    }
    // ":1.42" is "1_42" in request and session paths.
    std::string sender = g_dbus_connection_get_unique_name(connection.value().get());
    sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    link_ = std::make_shared<const Link>(Link{std::move(connection.value()), std::move(sender)});
    return link_;
}

Result<ObjectPtr<GDBusConnection>> DesktopPortal::connection(Deadline deadline) {
    const auto current = link(deadline);
    if (!current) {
        return current.error();
    }
    return ObjectPtr<GDBusConnection>(
        G_DBUS_CONNECTION(g_object_ref(current.value()->connection.get())));
}

std::string DesktopPortal::newToken() {
    // One counter for the whole process, so tokens differ between instances and threads too:
    // veltaro1, veltaro2 and so on. A repeated token would give two requests on one connection the
    // same path.
    static std::atomic<unsigned> counter = 0;
    return "veltaro" + std::to_string(++counter);
}

Result<VariantPtr> DesktopPortal::call(const char* interface, const char* method,
                                       GVariant* parameters, const char* replyType,
                                       Deadline deadline) {
    const auto current = link(deadline);
    if (!current) {
        // No call will consume the floating `parameters` now, so they are sunk and released here
        // instead of leaking.
        g_variant_unref(g_variant_ref_sink(parameters));
        return current.error();
    }
    return callMethod(current.value()->connection.get(), G_DBUS_CALL_FLAGS_NONE, portalName,
                      portalPath, interface, method, parameters, replyType, deadline);
}

std::uint32_t DesktopPortal::version(const char* interface, Deadline deadline) {
    auto reply = call("org.freedesktop.DBus.Properties", "Get",
                      g_variant_new("(ss)", interface, "version"), "(v)", deadline);
    if (!reply) {
        return 0;
    }
    // The reply is a tuple around a variant around the value, hence two steps to reach it.
    VariantPtr value(g_variant_get_child_value(reply.value().get(), 0));
    VariantPtr inner(g_variant_get_variant(value.get()));
    return g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32)
               ? g_variant_get_uint32(inner.get())
               : 0;
}

Result<DesktopPortal::Response>
DesktopPortal::request(const char* interface, const char* method,
                       const std::function<GVariant*(GVariantBuilder& options)>& parameters,
                       Deadline deadline) {
    const auto current = link(deadline);
    if (!current) {
        return current.error();
    }
    GDBusConnection* connection = current.value()->connection.get();
    const std::string token = newToken();
    // Sender "1_42" and token "veltaro7" give
    // /org/freedesktop/portal/desktop/request/1_42/veltaro7.
    const std::string path =
        std::string(portalPath) + "/request/" + current.value()->sender + "/" + token;
    auto* answer = new Answer;
    // The answer is subscribed to before the call, so that it cannot come first; it is
    // delivered to a context of this call's own.
    GMainContext* context = g_main_context_new();
    // GDBus delivers a signal to the context that was the thread's default at the time of
    // subscribing, so the push must come first. The caller needs no running main loop.
    g_main_context_push_thread_default(context);
    const guint subscription = g_dbus_connection_signal_subscribe(
        connection, portalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, onResponse, answer,
        [](gpointer data) { static_cast<Answer*>(data)->released = true; });
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    auto reply = callMethod(connection, G_DBUS_CALL_FLAGS_NONE, portalName, portalPath, interface,
                            method, parameters(options), "(o)", deadline);
    if (reply) {
        bool late = false;
        // The iteration below blocks, so something has to wake it at the deadline. `late` is a
        // local of this block, hence the timer is destroyed before the block ends.
        GSource* timer = g_timeout_source_new(static_cast<guint>(millisecondsUntil(deadline)));
        g_source_set_callback(
            timer,
            [](gpointer late) {
                *static_cast<bool*>(late) = true;
                return G_SOURCE_REMOVE;
            },
            &late, nullptr);
        g_source_attach(timer, context);
        while (!answer->received && !late) {
            g_main_context_iteration(context, TRUE);
        }
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    g_dbus_connection_signal_unsubscribe(connection, subscription);
    // The subscription's release comes through the context: wait for it, so that no queued
    // callback outlives the answer.
    while (!answer->released) {
        g_main_context_iteration(context, TRUE);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    const std::unique_ptr<Answer> owned(answer);

    // Failures are reported only down here, once the subscription, the context and the answer have
    // an orderly end.
    if (!reply) {
        return reply.error();
    }
    if (!answer->received) {
        // The caller's deadline has passed, so Close gets a short wait of its own; its outcome
        // changes nothing.
        callMethod(connection, G_DBUS_CALL_FLAGS_NONE, portalName, path,
                   "org.freedesktop.portal.Request", "Close", nullptr, "()",
                   std::chrono::steady_clock::now() + closeWait);
        return PlatformError{std::string(interface) + "." + method + " gave no answer in time"};
    }
    return std::move(answer->response);
}

} // namespace veltaro
