/*
 * Opens a connection to the accessibility bus and sends method calls and property reads over it.
 * Connecting runs in a fixed order: find the address, connect, have the bus daemon start the
 * registry, then ask for the registry's unique name. An AtspiBus is built once these steps
 * succeed, and one deadline covers them together.
 */
#include "platform/common/atspi_bus.h"

#include "platform/common/dbus_calls.h"

#include <atspi/atspi-constants.h>
#include <cstdlib>

namespace veltaro {
namespace {

// A non-empty environment variable spares the session bus; an empty one counts as unset.
Result<std::string> accessibilityBusAddress(Deadline deadline) {
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address)
        return std::string(address);
    auto session = connectToSessionBus(deadline);
    if (!session)
        return session.error();
    // Auto-start is allowed here: the session bus starts the accessibility bus on demand.
    auto reply =
        callMethod(session.value().get(), G_DBUS_CALL_FLAGS_NONE, "org.a11y.Bus", "/org/a11y/bus",
                   "org.a11y.Bus", "GetAddress", nullptr, "(s)", deadline);
    // Closed before the reply is checked, so that the failure path closes it too. The reply keeps
    // its own data and stays readable.
    g_dbus_connection_close_sync(session.value().get(), nullptr, nullptr);
    if (!reply)
        return PlatformError{"no accessibility bus: " + reply.error().message};
    const gchar* address = nullptr;
    // The format borrows the string from the reply, hence the copy on return.
    g_variant_get(reply.value().get(), "(&s)", &address);
    return std::string(address);
}

} // namespace

Result<std::shared_ptr<const AtspiBus>> AtspiBus::connect(const std::optional<std::string>& address,
                                                          Deadline deadline) {
    auto busAddress = address ? Result<std::string>(*address) : accessibilityBusAddress(deadline);
    if (!busAddress)
        return busAddress.error();
    auto connection = connectToBus(busAddress.value(), deadline);
    if (!connection)
        return connection.error();
    GDBusConnection* raw = connection.value().get();
    const auto busDaemon = [&](const char* method, GVariant* parameters, const char* replyType) {
        return callMethod(raw, G_DBUS_CALL_FLAGS_NONE, "org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus", method, parameters,
                          replyType, deadline);
    };
    // The registry, which owns the desktop's root, may be started on demand.
    auto owner =
        busDaemon("StartServiceByName", g_variant_new("(su)", ATSPI_DBUS_NAME_REGISTRY, 0u), "(u)");
    // The start request's own answer is not needed, only its success. Reusing the variable lets
    // one check below report a failure of either step.
    if (owner)
        owner = busDaemon("GetNameOwner", g_variant_new("(s)", ATSPI_DBUS_NAME_REGISTRY), "(s)");
    if (!owner)
        return PlatformError{"the accessibility registry does not answer: " +
                             owner.error().message};
    const gchar* registry = nullptr;
    g_variant_get(owner.value().get(), "(&s)", &registry);
    // AtspiObjects compares this name with the bus name in object references to recognise the
    // desktop.
    return std::make_shared<const AtspiBus>(std::move(connection.value()), registry);
}

// Unlike the requests made while connecting, these do not auto-start anything: a name without an
// owner gives an error instead of launching a service.
Result<VariantPtr> AtspiBus::call(const std::string& name, const std::string& path,
                                  const char* interface, const char* method, GVariant* parameters,
                                  const char* replyType, Deadline deadline) const {
    return callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NO_AUTO_START, name, path, interface,
                      method, parameters, replyType, deadline);
}

// The reply check covers just the outer variant. The type inside is the application's choice, so
// callers must test it before unpacking.
Result<VariantPtr> AtspiBus::property(const std::string& name, const std::string& path,
                                      const char* interface, const char* property,
                                      Deadline deadline) const {
    auto reply = call(name, path, "org.freedesktop.DBus.Properties", "Get",
                      g_variant_new("(ss)", interface, property), "(v)", deadline);
    if (!reply)
        return reply.error();
    GVariant* value = nullptr;
    // This hands out a new reference, which the returned pointer takes over.
    g_variant_get(reply.value().get(), "(v)", &value);
    return VariantPtr(value);
}

bool AtspiBus::closed() const {
    return g_dbus_connection_is_closed(connection_.get());
}

} // namespace veltaro
