#pragma once

#include <cstdint>
#include <xcb/xcb.h>

namespace veltaro {

// Answers a selection request: the data is in `property` of the requestor's window, or
// XCB_NONE for a refusal. Queued; the caller flushes.
void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                     std::uint32_t property);

} // namespace veltaro
