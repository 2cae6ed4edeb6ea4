#pragma once

#include "platform/common/atspi_objects.h"

#include <cstdint>
#include <vector>

namespace veltaro {

// Searches of the accessible tree, bounded by the deadline of `objects` and by a cap on the
// objects visited, since toolkits publish trees of any size.

// The object with the keyboard focus: for the desktop, in the application with an active
// window; for an application, in its active windows; else at or below `root`. Null when
// there is none.
Result<AtspiElementPtr> focusedIn(const AtspiObjects& objects, const AtspiElementPtr& root);

// The deepest object at the point in screen coordinates: for an application, in its windows,
// the active ones first; else at or below `root`. Null when none contains the point.
Result<AtspiElementPtr> objectAt(const AtspiObjects& objects, const AtspiElementPtr& root,
                                 std::int32_t x, std::int32_t y);

} // namespace veltaro
