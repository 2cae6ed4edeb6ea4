#pragma once

#include <array>
#include <cstdint>

typedef struct _XDisplay Display;

namespace veltaro {

// The modifier bit that Num Lock sets on this server's keyboard mapping (Mod2 on most);
// 0 when no modifier carries it.
std::uint16_t numLockMask(Display* display);

// The combination with every state of Caps Lock and Num Lock: a grab of the bare
// modifiers would miss presses made while a lock is on.
std::array<std::uint16_t, 4> lockVariants(std::uint16_t modifiers, std::uint16_t numLock);

// The modifiers held in an event's state, without the locks and the pointer buttons.
std::uint16_t withoutLocks(std::uint16_t state, std::uint16_t numLock);

} // namespace veltaro
