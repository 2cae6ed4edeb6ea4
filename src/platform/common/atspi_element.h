#pragma once

#include "platform/accessibility.h"

#include <atomic>
#include <string>

namespace veltaro {

// An accessible object on the accessibility bus: the bus name of its application and its
// object path. Handles to one object compare equal by these two.
struct AtspiElement final : AccessibleElement {
    enum class Kind { desktop, application, object };

    AtspiElement(Kind kind, std::string busName, std::string path)
        : kind(kind), busName(std::move(busName)), path(std::move(path)) {}

    const Kind kind;
    const std::string busName; // empty when the object could not be found
    const std::string path;
    mutable std::atomic<int> timeoutMilliseconds{-1}; // -1: the default timeout
    mutable std::atomic<int> interfaces{-1};          // -1: not read yet, else Interface bits
};

using AtspiElementPtr = std::shared_ptr<const AtspiElement>;

} // namespace veltaro
