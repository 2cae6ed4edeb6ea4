/*
 * Types Ctrl+Insert on a virtual keyboard that it connects anew for each call. One deadline, 500
 * ms from the start, bounds both the connecting and the final sync, so a slow connection leaves
 * the sync less time.
 */
#include "platform/wayland/virtual_keyboard_copy_keystroke.h"

#include "platform/wayland/virtual_keyboard.h"

#include <chrono>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t leftCtrl = 29;
constexpr std::uint32_t insert = 110;
constexpr auto keystrokeTimeout = 500ms;

} // namespace

bool VirtualKeyboardCopyKeystroke::prepare() {
    const auto window = compositor_.focusedWindow();
    // A focused window without a window class counts as unnamed too.
    return window && window->windowClass;
}

bool VirtualKeyboardCopyKeystroke::post() {
    const auto deadline = std::chrono::steady_clock::now() + keystrokeTimeout;
    const auto keyboard = VirtualKeyboard::connect(deadline);
    if (!keyboard) {
        return false;
    }
    keyboard->key(leftCtrl, true);
    keyboard->key(insert, true);
    keyboard->key(insert, false);
    keyboard->key(leftCtrl, false);
    return keyboard->sync(deadline);
}

} // namespace veltaro
