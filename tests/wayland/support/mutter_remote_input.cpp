/*
 * Drives one mutter remote-desktop session over D-Bus: connect creates and starts it, key and
 * button send events through notify, and the destructor stops it. Each call blocks for its reply.
 */
#include "support/mutter_remote_input.h"

#include "platform/common/dbus_calls.h"

#include <chrono>
#include <stdexcept>

namespace veltaro::test {

namespace {

constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

// Computed afresh for each call, so one slow call does not shorten the next one's five seconds.
Deadline soon() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(5);
}

} // namespace

std::unique_ptr<MutterRemoteInput> MutterRemoteInput::connect() {
    auto bus = connectToSessionBus(soon());
    if (!bus) {
        return nullptr;
    }
    // Without auto-start, an absent service is an error here and not something the bus tries to
    // launch.
    auto created = callMethod(bus.value().get(), G_DBUS_CALL_FLAGS_NO_AUTO_START, service,
                              "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession",
                              nullptr, "(o)", soon());
    if (!created) {
        return nullptr;
    }
    const gchar* path = nullptr;
    // "&o" borrows the string from the reply, so path is valid only while created lives; the
    // constructor copies it.
    g_variant_get(created.value().get(), "(&o)", &path);
    std::unique_ptr<MutterRemoteInput> input(new MutterRemoteInput(std::move(bus.value()), path));
    // From here a failure throws and no longer returns null; the object already exists, so its
    // destructor stops the session.
    input->notify("Start", nullptr);
    // The seat's keyboard comes with the first key.
    input->key(42, true);
    // Left Shift pressed and released alone types no text.
    input->key(42, false);
    return input;
}

MutterRemoteInput::MutterRemoteInput(ObjectPtr<GDBusConnection> bus, std::string session)
    : bus_(std::move(bus)), session_(std::move(session)) {}

MutterRemoteInput::~MutterRemoteInput() {
    // The result is ignored: going through notify could throw out of a destructor.
    callMethod(bus_.get(), G_DBUS_CALL_FLAGS_NONE, service, session_, sessionInterface, "Stop",
               nullptr, "()", soon());
}

void MutterRemoteInput::notify(const char* method, GVariant* parameters) {
    if (!callMethod(bus_.get(), G_DBUS_CALL_FLAGS_NONE, service, session_, sessionInterface,
                    method, parameters, "()", soon())) {
        throw std::runtime_error(std::string("MutterRemoteInput: ") + method + " failed");
    }
}

void MutterRemoteInput::key(int code, bool pressed) {
    notify("NotifyKeyboardKeycode",
           g_variant_new("(ub)", static_cast<guint32>(code), static_cast<gboolean>(pressed)));
}

void MutterRemoteInput::button(int code, bool pressed) {
    notify("NotifyPointerButton", g_variant_new("(ib)", code, static_cast<gboolean>(pressed)));
}

} // namespace veltaro::test
