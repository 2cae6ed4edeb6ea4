/*
 * Types keys through a virtual keyboard on a Wayland connection of its own. connect() needs two
 * round trips: the first collects the seat and the keyboard manager from the registry, the second
 * shows whether the compositor accepted the keyboard and its keymap. After that key() only queues
 * requests, and sync() sends them and waits until they are handled. Connection owns all the
 * Wayland objects and keeps the modifier state between keys.
 */
#include "platform/wayland/virtual_keyboard.h"

#include "platform/wayland/unique_fd.h"
#include "virtual_keyboard_unstable_v1.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <wayland-client.h>

namespace veltaro {

namespace {

// What `setxkbmap -print` gives for a US pc105 keyboard: every client compiles it from its
// own XKB data.
constexpr std::string_view usKeymap = "xkb_keymap {\n"
                                      "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                      "  xkb_types { include \"complete\" };\n"
                                      "  xkb_compat { include \"complete\" };\n"
                                      "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
                                      "};\n";
constexpr std::uint32_t textKeymapFormat = 1; // XKB_KEYMAP_FORMAT_TEXT_V1

// The real modifiers of that keymap: Shift, Control, Mod1 (Alt) and Mod4 (Super).
std::uint32_t modifierOf(std::uint32_t code) {
    // Each bit is the modifier's index in XKB's fixed order: Shift 0, Lock 1, Control 2, Mod1 3,
    // Mod4 6. Code 29 thus gives 1 << 2 = 4.
    switch (code) {
    case 42:  // left Shift
    case 54:  // right Shift
        return 1u << 0;
    case 29:  // left Ctrl
    case 97:  // right Ctrl
        return 1u << 2;
    case 56:  // left Alt
    case 100: // right Alt
        return 1u << 3;
    case 125: // left Super
    case 126: // right Super
        return 1u << 6;
    default:
        return 0;
    }
}

// The protocol passes a keymap as a file descriptor, so the text goes into an anonymous file in
// memory. The view covers a whole string literal, so the byte just past its end is the NUL and
// reading size() + 1 bytes stays in bounds. A short write counts as failure.
UniqueFd keymapFile() {
    UniqueFd fd(memfd_create("veltaro-keymap", MFD_CLOEXEC));
    // The keymap's size includes its terminating NUL.
    if (!fd || ::write(fd.get(), usKeymap.data(), usKeymap.size() + 1) !=
                   static_cast<ssize_t>(usKeymap.size() + 1)) {
        return {};
    }
    return fd;
}

// Wraps around after 2^32 ms, about 49.7 days; the protocol's timestamps have no defined starting
// point.
std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

// Members stay null until obtained, so when connect() gives up half way the destructor releases
// just what exists.
struct VirtualKeyboard::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    std::uint32_t modifiers = 0;

    ~Connection() {
        if (keyboard != nullptr)
            zwp_virtual_keyboard_v1_destroy(keyboard);
        if (manager != nullptr)
            zwp_virtual_keyboard_manager_v1_destroy(manager);
        if (seat != nullptr)
            wl_seat_destroy(seat);
        if (registry != nullptr)
            wl_registry_destroy(registry);
        // The display goes last, since the other objects belong to it. The flush sends what is
        // still buffered, such as the destroy requests above, before the socket closes.
        if (display != nullptr) {
            wl_display_flush(display);
            wl_display_disconnect(display);
        }
    }

    // A round trip bounded by the deadline.
    bool roundtrip(Deadline deadline) {
        bool done = false;
        static constexpr wl_callback_listener doneListener{
            [](void* data, wl_callback* callback, std::uint32_t) {
                *static_cast<bool*>(data) = true;
                wl_callback_destroy(callback);
            }};
        // The compositor handles requests in order, so the answer to this one shows that those
        // sent before it have been handled.
        wl_callback* callback = wl_display_sync(display);
        wl_callback_add_listener(callback, &doneListener, &done);
        while (!done) {
            // EAGAIN means that the socket is full for now; what is left stays buffered for the
            // next flush.
            if (wl_display_flush(display) < 0 && errno != EAGAIN)
                return false;
            // Reading can be prepared only when no events are queued. Those waiting are dispatched
            // first, which may already set done.
            if (wl_display_prepare_read(display) != 0) {
                if (wl_display_dispatch_pending(display) < 0)
                    return false;
                continue;
            }
            pollfd entry{wl_display_get_fd(display), POLLIN, 0};
            if (::poll(&entry, 1, millisecondsUntil(deadline)) <= 0) {
                // A prepared read must be either carried out or cancelled before leaving.
                wl_display_cancel_read(display);
                // The callback stays with the connection, which ends with this object.
                return false;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
                return false;
        }
        return true;
    }
};

namespace {

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    // The pointer is the one that connect() gave to wl_registry_add_listener.
    auto& connection = *static_cast<VirtualKeyboard::Connection*>(data);
    // With several seats, the first one announced is kept.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && connection.seat == nullptr) {
        connection.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        connection.manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// Does nothing, but must exist: libwayland aborts on an event whose listener entry is null.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener{onGlobal, onGlobalRemove};

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::connect(Deadline deadline) {
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr)
        return nullptr;
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    // The registry announces its globals during this round trip, so the seat and manager can be
    // checked only after it.
    if (!connection->roundtrip(deadline) || connection->seat == nullptr ||
        connection->manager == nullptr)
        return nullptr;
    // May close when connect() returns, because libwayland duplicates a descriptor when the
    // request is queued.
    const UniqueFd keymap = keymapFile();
    if (!keymap)
        return nullptr;
    connection->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection->manager, connection->seat);
    zwp_virtual_keyboard_v1_keymap(connection->keyboard, textKeymapFormat, keymap.get(),
                                   static_cast<std::uint32_t>(usKeymap.size() + 1));
    // A compositor that refuses the keyboard ends the connection with an error.
    if (!connection->roundtrip(deadline) || wl_display_get_error(connection->display) != 0)
        return nullptr;
    return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(std::move(connection)));
}

VirtualKeyboard::VirtualKeyboard(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

VirtualKeyboard::~VirtualKeyboard() = default;

// The modifier state is a request of its own, sent after the key that changes it. For Ctrl+C,
// pressing 29 makes the state 0 | 4 = 4, key 46 is then pressed and released under it, and
// releasing 29 gives 4 & ~4 = 0.
void VirtualKeyboard::key(std::uint32_t code, bool pressed) {
    Connection& c = *connection_;
    zwp_virtual_keyboard_v1_key(c.keyboard, milliseconds(), code,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                        : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (const std::uint32_t modifier = modifierOf(code)) {
        c.modifiers = pressed ? c.modifiers | modifier : c.modifiers & ~modifier;
        zwp_virtual_keyboard_v1_modifiers(c.keyboard, c.modifiers, 0, 0, 0);
    }
}

// Keys may sit in the client's buffer until this flushes them, so call it before relying on their
// effect. The error check catches a protocol error that arrived along with the answer.
bool VirtualKeyboard::sync(Deadline deadline) {
    return connection_->roundtrip(deadline) && wl_display_get_error(connection_->display) == 0;
}

} // namespace veltaro
