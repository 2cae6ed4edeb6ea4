#pragma once

#include "platform/common/deadline.h"

#include <cstdint>
#include <memory>

namespace veltaro {

// A keyboard of this process's own (zwp_virtual_keyboard_v1, which wlroots compositors
// offer), on a private Wayland connection: the compositor gives its keys to the focused
// window as it does a real keyboard's, with the modifiers that this keyboard holds and no
// other keyboard's. Its keymap is US English (pc105) on evdev key codes. One thread at a
// time.
class VirtualKeyboard {
  public:
    // None without a Wayland compositor, or when it offers no virtual keyboards.
    static std::unique_ptr<VirtualKeyboard> connect(Deadline deadline);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // An evdev key going down or up. A modifier key (Shift, Ctrl, Alt, Super) changes the
    // modifiers that the keys after it come with.
    void key(std::uint32_t code, bool pressed);
    // Whether the compositor has handled every key sent so far, within the deadline.
    bool sync(Deadline deadline);

    struct Connection;

  private:
    explicit VirtualKeyboard(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

} // namespace veltaro
