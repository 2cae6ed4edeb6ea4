#include "support/fake_input.h"

#include "fake-input-client-protocol.h"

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

void bindFakeInput(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        *static_cast<org_kde_kwin_fake_input**>(data) =
            static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
                registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4));
    }
}

void ignoreRemoval(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener{bindFakeInput, ignoreRemoval};

// The evdev code of a character on a US layout, and whether it needs Shift.
std::pair<int, bool> keyOf(char c) {
    static const std::map<char, int> codes{
        {'1', 2},  {'2', 3},  {'3', 4},  {'4', 5},  {'5', 6},  {'6', 7},  {'7', 8},  {'8', 9},
        {'9', 10}, {'0', 11}, {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21},
        {'u', 22}, {'i', 23}, {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33},
        {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {';', 39}, {'z', 44}, {'x', 45},
        {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}, {',', 51}, {'.', 52}, {' ', 57},
    };
    if (c >= 'A' && c <= 'Z') {
        return {codes.at(static_cast<char>(c - 'A' + 'a')), true};
    }
    if (c == ':') {
        return {codes.at(';'), true};
    }
    const auto found = codes.find(c);
    if (found == codes.end()) {
        throw std::invalid_argument(std::string("FakeInput: no key for '") + c + "'");
    }
    return {found->second, false};
}

} // namespace

FakeInput::FakeInput() : display_(wl_display_connect(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("FakeInput: no Wayland display");
    }
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &registryListener, &input_);
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (input_ == nullptr) {
        wl_display_disconnect(display_);
        throw std::runtime_error("FakeInput: the compositor offers no org_kde_kwin_fake_input");
    }
    org_kde_kwin_fake_input_authenticate(input_, "veltaro-tests", "end-to-end tests");
    flush();
}

FakeInput::~FakeInput() {
    org_kde_kwin_fake_input_destroy(input_);
    wl_display_disconnect(display_);
}

void FakeInput::flush() {
    wl_display_roundtrip(display_);
}

void FakeInput::key(int code, bool pressed) {
    org_kde_kwin_fake_input_keyboard_key(input_, static_cast<std::uint32_t>(code),
                                         pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                 : WL_KEYBOARD_KEY_STATE_RELEASED);
    flush();
    std::this_thread::sleep_for(keyGap);
}

void FakeInput::button(int code, bool pressed) {
    org_kde_kwin_fake_input_button(input_, static_cast<std::uint32_t>(code),
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                           : WL_POINTER_BUTTON_STATE_RELEASED);
    flush();
    std::this_thread::sleep_for(keyGap);
}

void FakeInput::keys(std::initializer_list<int> codes) {
    for (int code : codes) {
        key(code, true);
    }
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
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
    flush();
}

void FakeInput::click(int code) {
    button(code, true);
    button(code, false);
}

} // namespace veltaro::test
