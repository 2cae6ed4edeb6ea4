#include "platform/common/atspi_bus.h"

#include <atspi/atspi-constants.h>
#include <cstdlib>

namespace veltaro {
namespace {

PlatformError timedOut(const std::string& what) {
    return {"no time left for " + what};
}

// GDBus's synchronous setup has no timeout and hangs on a bus that accepts but never
// answers, so the asynchronous one runs on a private context and is cancelled at the deadline.
Result<ObjectPtr<GDBusConnection>> connectTo(const std::string& address, Deadline deadline) {
    const int milliseconds = millisecondsUntil(deadline);
    if (milliseconds == 0)
        return timedOut("connecting to " + address);
    struct Outcome {
        GDBusConnection* connection = nullptr;
        GError* error = nullptr;
        bool done = false;
    } outcome;
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    ObjectPtr<GCancellable> cancellable(g_cancellable_new());
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable.get(),
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* outcome = static_cast<Outcome*>(data);
            outcome->connection = g_dbus_connection_new_for_address_finish(result, &outcome->error);
            outcome->done = true;
        },
        &outcome);
    GSource* timer = g_timeout_source_new(static_cast<guint>(milliseconds));
    g_source_set_callback(
        timer,
        [](gpointer cancellable) {
            g_cancellable_cancel(G_CANCELLABLE(cancellable));
            return G_SOURCE_REMOVE;
        },
        cancellable.get(), nullptr);
    g_source_attach(timer, context);
    while (!outcome.done)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    const ErrorPtr error(outcome.error);
    if (outcome.connection == nullptr)
        return PlatformError{"cannot connect to " + address + ": " + messageOf(error.get())};
    return ObjectPtr<GDBusConnection>(outcome.connection);
}

Result<VariantPtr> callOn(GDBusConnection* connection, GDBusCallFlags flags,
                          const std::string& name, const std::string& path, const char* interface,
                          const char* method, GVariant* parameters, const char* replyType,
                          Deadline deadline) {
    const int milliseconds = millisecondsUntil(deadline);
    if (milliseconds == 0) {
        if (parameters != nullptr)
            g_variant_unref(g_variant_ref_sink(parameters));
        return timedOut(std::string(method) + " on " + name + path);
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection, name.c_str(), path.c_str(), interface,
                                                  method, parameters, G_VARIANT_TYPE(replyType),
                                                  flags, milliseconds, nullptr, &error);
    const ErrorPtr owned(error);
    if (reply == nullptr)
        return PlatformError{std::string(interface) + "." + method + " on " + name + path + ": " +
                             messageOf(error)};
    return VariantPtr(reply);
}

Result<std::string> accessibilityBusAddress(Deadline deadline) {
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address)
        return std::string(address);
    GError* error = nullptr;
    gchar* sessionAddress = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    const ErrorPtr owned(error);
    if (sessionAddress == nullptr)
        return PlatformError{"no session bus: " + messageOf(error)};
    auto session = connectTo(sessionAddress, deadline);
    g_free(sessionAddress);
    if (!session)
        return session.error();
    // Auto-start is allowed here: the session bus starts the accessibility bus on demand.
    auto reply = callOn(session.value().get(), G_DBUS_CALL_FLAGS_NONE, "org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, "(s)", deadline);
    g_dbus_connection_close_sync(session.value().get(), nullptr, nullptr);
    if (!reply)
        return PlatformError{"no accessibility bus: " + reply.error().message};
    const gchar* address = nullptr;
    g_variant_get(reply.value().get(), "(&s)", &address);
    return std::string(address);
}

} // namespace

Result<std::shared_ptr<const AtspiBus>> AtspiBus::connect(const std::optional<std::string>& address,
                                                          Deadline deadline) {
    auto busAddress = address ? Result<std::string>(*address) : accessibilityBusAddress(deadline);
    if (!busAddress)
        return busAddress.error();
    auto connection = connectTo(busAddress.value(), deadline);
    if (!connection)
        return connection.error();
    GDBusConnection* raw = connection.value().get();
    const auto busDaemon = [&](const char* method, GVariant* parameters, const char* replyType) {
        return callOn(raw, G_DBUS_CALL_FLAGS_NONE, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus", method, parameters, replyType, deadline);
    };
    // The registry, which owns the desktop's root, may be started on demand.
    auto owner =
        busDaemon("StartServiceByName", g_variant_new("(su)", ATSPI_DBUS_NAME_REGISTRY, 0u), "(u)");
    if (owner)
        owner = busDaemon("GetNameOwner", g_variant_new("(s)", ATSPI_DBUS_NAME_REGISTRY), "(s)");
    if (!owner)
        return PlatformError{"the accessibility registry does not answer: " +
                             owner.error().message};
    const gchar* registry = nullptr;
    g_variant_get(owner.value().get(), "(&s)", &registry);
    return std::make_shared<const AtspiBus>(std::move(connection.value()), registry);
}

Result<VariantPtr> AtspiBus::call(const std::string& name, const std::string& path,
                                  const char* interface, const char* method, GVariant* parameters,
                                  const char* replyType, Deadline deadline) const {
    return callOn(connection_.get(), G_DBUS_CALL_FLAGS_NO_AUTO_START, name, path, interface, method,
                  parameters, replyType, deadline);
}

Result<VariantPtr> AtspiBus::property(const std::string& name, const std::string& path,
                                      const char* interface, const char* property,
                                      Deadline deadline) const {
    auto reply = call(name, path, "org.freedesktop.DBus.Properties", "Get",
                      g_variant_new("(ss)", interface, property), "(v)", deadline);
    if (!reply)
        return reply.error();
    GVariant* value = nullptr;
    g_variant_get(reply.value().get(), "(v)", &value);
    return VariantPtr(value);
}

bool AtspiBus::closed() const {
    return g_dbus_connection_is_closed(connection_.get());
}

} // namespace veltaro
