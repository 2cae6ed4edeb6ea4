/*
 * Opens private D-Bus connections and makes blocking method calls, handing back owned GLib handles
 * or a PlatformError with GLib's message. The session bus variant looks up the address and leaves
 * the rest to connectToBus. Connecting and calling both turn the deadline into the milliseconds
 * left, and give an error without touching the bus when none are.
 */
#include "platform/common/dbus_calls.h"

namespace veltaro {

namespace {

PlatformError timedOut(const std::string& what) {
    return {"no time left for " + what};
}

} // namespace

// GDBus's synchronous setup has no timeout and hangs on a bus that accepts but never
// answers, so the asynchronous one runs on a private context and is cancelled at the deadline.
Result<ObjectPtr<GDBusConnection>> connectToBus(const std::string& address, Deadline deadline) {
    const int milliseconds = millisecondsUntil(deadline);
    if (milliseconds == 0)
        return timedOut("connecting to " + address);
    // Lives on this stack frame and is written by the callback, so the function must not return
    // before the callback has run.
    struct Outcome {
        GDBusConnection* connection = nullptr;
        GError* error = nullptr;
        bool done = false;
    } outcome;
    GMainContext* context = g_main_context_new();
    // GIO delivers an asynchronous result to the context that was the thread's default when the
    // operation began, so this must precede the connection call. The caller's own sources do not
    // run during the wait.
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
    // Waits for the callback rather than the timer, since a callback arriving later would write to
    // an Outcome that is gone.
    while (!outcome.done)
        g_main_context_iteration(context, TRUE);
    // Destroying detaches the timer from the context, and the unref drops the reference from its
    // creation. If the timer has already fired, destroying it again does nothing.
    g_source_destroy(timer);
    g_source_unref(timer);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    const ErrorPtr error(outcome.error);
    if (outcome.connection == nullptr)
        return PlatformError{"cannot connect to " + address + ": " + messageOf(error.get())};
    return ObjectPtr<GDBusConnection>(outcome.connection);
}

Result<VariantPtr> callMethod(GDBusConnection* connection, GDBusCallFlags flags,
                              const std::string& name, const std::string& path,
                              const char* interface, const char* method, GVariant* parameters,
                              const char* replyType, Deadline deadline) {
    const int milliseconds = millisecondsUntil(deadline);
    if (milliseconds == 0) {
        // The call would have taken over a floating variant. Without the call, sinking and
        // releasing it frees it here, so callers can build parameters inline without watching for
        // this early return.
        if (parameters != nullptr)
            g_variant_unref(g_variant_ref_sink(parameters));
        return timedOut(std::string(method) + " on " + name + path);
    }
    GError* error = nullptr;
    // A reply of another type than replyType comes back as an error, so callers can unpack the
    // reply without checking its type.
    GVariant* reply = g_dbus_connection_call_sync(connection, name.c_str(), path.c_str(), interface,
                                                  method, parameters, G_VARIANT_TYPE(replyType),
                                                  flags, milliseconds, nullptr, &error);
    // Frees the error on return; the raw pointer stays valid for the message below.
    const ErrorPtr owned(error);
    if (reply == nullptr)
        return PlatformError{std::string(interface) + "." + method + " on " + name + path + ": " +
                             messageOf(error)};
    return VariantPtr(reply);
}

Result<ObjectPtr<GDBusConnection>> connectToSessionBus(Deadline deadline) {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    const ErrorPtr owned(error);
    if (address == nullptr)
        return PlatformError{"no session bus: " + messageOf(error)};
    // The address is copied into a std::string for the call, so the original can be freed right
    // after it.
    auto connection = connectToBus(address, deadline);
    g_free(address);
    return connection;
}

} // namespace veltaro
