/*
 * Sends keys, buttons and pointer motion to the compositor through one of three backends, which
 * the constructor picks once: KWin's fake input if offered, else a wlroots virtual keyboard and
 * pointer, else mutter's remote-desktop service. The event methods test for the backend that was
 * set and fall through to input_. Text runs from type through keyOf and keys to key, which sends
 * one event and then sleeps. Requests made on display_ are followed by a roundtrip, so the
 * compositor has handled them before the call returns.
 */
#include "support/fake_input.h"

#include "fake-input-client-protocol.h"
#include "platform/wayland/virtual_keyboard.h"
#include "support/mutter_remote_input.h"
#include "wlr_virtual_pointer_unstable_v1.h"

#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>
#include <wayland-client.h>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

// KWin handles each event as it comes; a short gap lets applications see the keys one by
// one, as typed.
constexpr auto keyGap = 15ms;

// Bounds the making of the virtual keyboard and, separately, the sync after each of its keys.
constexpr auto syncTimeout = 5s;

// The listener needs a handler here even though nothing is done: libwayland aborts when an event
// arrives for a null entry.
void ignoreRemoval(void*, wl_registry*, std::uint32_t) {}

} // namespace

// What the compositor offers for input, and the extent of its layout (the one output's mode).
struct FakeInput::Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    // Both stay 0 until an output reports its current mode.
    int width = 0;
    int height = 0;
};

namespace {

// Runs once for each global the registry announces, during the first roundtrip of bindGlobals.
void bindGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                std::uint32_t version) {
    auto& globals = *static_cast<FakeInput::Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        // Binding above the announced version is a protocol error, so the lower of it and 4 is
        // taken: 5 binds 4, 2 binds 2.
        globals.fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
        // Only the first seat is kept; a later one fails the null test and is not bound.
        globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && globals.output == nullptr) {
        globals.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    }
}

constexpr wl_registry_listener registryListener{bindGlobal, ignoreRemoval};

void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t) {}

void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                std::int32_t) {
    // An output may announce several modes; only the one flagged as current gives the extent.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto& globals = *static_cast<FakeInput::Globals*>(data);
        globals.width = width;
        globals.height = height;
    }
}

// The output is bound at version 1, which sends only geometry and mode, so the null entries for
// later events are never called.
constexpr wl_output_listener outputListener{outputGeometry, outputMode, nullptr, nullptr};

// What was bound only to make the input devices.
void releaseGlobals(FakeInput::Globals& globals) {
    // fakeInput is left out because the constructor hands it to input_, which lives until the
    // destructor.
    if (globals.pointers != nullptr)
        zwlr_virtual_pointer_manager_v1_destroy(globals.pointers);
    if (globals.seat != nullptr)
        wl_seat_destroy(globals.seat);
    if (globals.output != nullptr)
        wl_output_destroy(globals.output);
}

// The evdev code of a character on a US layout, and whether it needs Shift.
std::pair<int, bool> keyOf(char c) {
    // Holds unshifted characters only; the shifted ones are derived from these below.
    static const std::map<char, int> codes{
        {'1', 2},  {'2', 3},  {'3', 4},  {'4', 5},  {'5', 6},  {'6', 7},  {'7', 8},  {'8', 9},
        {'9', 10}, {'0', 11}, {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21},
        {'u', 22}, {'i', 23}, {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33},
        {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {';', 39}, {'z', 44}, {'x', 45},
        {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}, {',', 51}, {'.', 52}, {' ', 57},
    };
    if (c >= 'A' && c <= 'Z') {
        // 'Q' becomes 'q', found as 16, and is returned with Shift.
        return {codes.at(static_cast<char>(c - 'A' + 'a')), true};
    }
    if (c == ':') {
        return {codes.at(';'), true};
    }
    const auto found = codes.find(c);
    if (found == codes.end()) {
        // Characters before this one have already been typed when type meets the exception.
        throw std::invalid_argument(std::string("FakeInput: no key for '") + c + "'");
    }
    return {found->second, false};
}

} // namespace

FakeInput::FakeInput() : display_(wl_display_connect(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("FakeInput: no Wayland display");
    }
    // The listeners hold a pointer to this local, so the registry and the output are destroyed
    // before the constructor returns.
    Globals globals;
    bindGlobals(globals);
    input_ = globals.fakeInput;
    if (input_ != nullptr) {
        org_kde_kwin_fake_input_authenticate(input_, "veltaro-tests", "end-to-end tests");
        releaseGlobals(globals);
        // Waits until the compositor has taken the authentication, before the first event is sent.
        flush();
        return;
    }
    if (globals.pointers == nullptr) {
        releaseGlobals(globals);
        // display_ stays open although events go over D-Bus: button still does a roundtrip on it
        // and the destructor disconnects it.
        mutter_ = MutterRemoteInput::connect();
        if (!mutter_) {
            // The destructor does not run when a constructor throws, so the connection is closed
            // by hand.
            wl_display_disconnect(display_);
            throw std::runtime_error("FakeInput: the compositor offers neither "
                                     "org_kde_kwin_fake_input nor virtual pointers, nor does "
                                     "mutter's remote desktop answer");
        }
        return;
    }
    keyboard_ = VirtualKeyboard::connect(std::chrono::steady_clock::now() + syncTimeout);
    // Without a seat pointer_ stays null, which the check below turns into an exception.
    if (globals.pointers != nullptr && globals.seat != nullptr) {
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers,
                                                                           globals.seat);
        layoutWidth_ = globals.width;
        layoutHeight_ = globals.height;
        flush();
    }
    releaseGlobals(globals);
    if (!keyboard_ || pointer_ == nullptr) {
        if (pointer_ != nullptr) {
            zwlr_virtual_pointer_v1_destroy(pointer_);
        }
        // Reset here so that the keyboard is gone before the display is disconnected, the order
        // the destructor keeps too.
        keyboard_.reset();
        wl_display_disconnect(display_);
        throw std::runtime_error(
            "FakeInput: the compositor's virtual keyboard or pointer cannot be made");
    }
}

void FakeInput::bindGlobals(Globals& globals) {
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The first roundtrip delivers the globals and so fills the struct; the second, with the
    // output listener attached, delivers the mode.
    wl_display_roundtrip(display_);
    if (globals.output != nullptr) {
        wl_output_add_listener(globals.output, &outputListener, &globals);
        wl_display_roundtrip(display_);
    }
    wl_registry_destroy(registry);
}

FakeInput::~FakeInput() {
    // Proxies must be destroyed before the connection they belong to, so the disconnect comes
    // last.
    if (input_ != nullptr) {
        org_kde_kwin_fake_input_destroy(input_);
    }
    if (pointer_ != nullptr) {
        zwlr_virtual_pointer_v1_destroy(pointer_);
    }
    keyboard_.reset();
    wl_display_disconnect(display_);
}

void FakeInput::flush() {
    wl_display_roundtrip(display_);
}

void FakeInput::key(int code, bool pressed) {
    if (mutter_) {
        mutter_->key(code, pressed);
    } else if (keyboard_) {
        keyboard_->key(static_cast<std::uint32_t>(code), pressed);
        keyboard_->sync(std::chrono::steady_clock::now() + syncTimeout);
    } else {
        org_kde_kwin_fake_input_keyboard_key(input_, static_cast<std::uint32_t>(code),
                                             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
        flush();
    }
    // The gap follows each press and each release, so a capital letter, with four events, takes at
    // least 60 ms.
    std::this_thread::sleep_for(keyGap);
}

void FakeInput::button(int code, bool pressed) {
    const auto state = pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
    if (mutter_) {
        mutter_->button(code, pressed);
    } else if (pointer_ != nullptr) {
        zwlr_virtual_pointer_v1_button(pointer_, 0, static_cast<std::uint32_t>(code), state);
        // A frame marks the end of a group of pointer events; clients may hold the button back
        // until it comes.
        zwlr_virtual_pointer_v1_frame(pointer_);
    } else {
        org_kde_kwin_fake_input_button(input_, static_cast<std::uint32_t>(code), state);
    }
    flush();
    std::this_thread::sleep_for(keyGap);
}

void FakeInput::keys(std::initializer_list<int> codes) {
    for (int code : codes) {
        key(code, true);
    }
    // Releasing in reverse keeps modifiers held until the other key is up: for ':' the order is 42
    // down, 39 down, 39 up, 42 up.
    for (auto code = std::rbegin(codes); code != std::rend(codes); ++code) {
        key(*code, false);
    }
}

void FakeInput::type(const std::string& text) {
    for (char c : text) {
        const auto [code, shift] = keyOf(c);
        if (shift) {
            keys({evdev::leftShift, code});
        } else {
            keys({code});
        }
    }
}

void FakeInput::moveTo(double x, double y) {
    if (mutter_) {
        throw std::logic_error("FakeInput: mutter moves its remote pointer only with a screen cast");
    }
    if (pointer_ != nullptr) {
        // The position is sent as a share of the layout's extent: x 640 of 1280 is the middle.
        // Fractions are cut off, and the unsigned casts need coordinates that are not negative.
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer_, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(layoutWidth_), static_cast<std::uint32_t>(layoutHeight_));
        zwlr_virtual_pointer_v1_frame(pointer_);
    } else {
        // KWin takes fixed-point numbers with 8 fractional bits, so 700.5 goes out as 179328 and
        // keeps its half pixel.
        org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
    }
    flush();
}

void FakeInput::click(int code) {
    button(code, true);
    button(code, false);
}

} // namespace veltaro::test
