/*
 * Builds the event that completes a selection request, copying the request's fields so that the
 * requestor can match the answer to it, and queues it for the requestor's window.
 */
#include "platform/x11/x11_selection_notify.h"

namespace veltaro {

void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                     std::uint32_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
}

} // namespace veltaro
