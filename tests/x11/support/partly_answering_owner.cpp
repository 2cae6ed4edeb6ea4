/*
 * Owns a selection from an X connection and thread of its own and answers requests for it
 * selectively. The constructor takes the selection on the calling thread and starts serve() last,
 * when the state it reads is complete. From then on the thread uses the connection until a byte in
 * stopPipe_ or a connection error ends it. The destructor joins the thread before it closes the
 * pipe and the connection.
 */
#include "support/partly_answering_owner.h"

#include "platform/x11/x11_selection_notify.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <xcb/xcb.h>

namespace veltaro::test {

namespace {

std::uint32_t internAtom(xcb_connection_t* connection, const std::string& name) {
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::string atomName(xcb_connection_t* connection, std::uint32_t atom) {
    auto* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    std::string name;
    if (reply != nullptr) {
        // The name in the reply is not null-terminated, so its length must be passed along.
        name.assign(xcb_get_atom_name_name(reply),
                    static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    }
    std::free(reply);
    return name;
}

} // namespace

PartlyAnsweringOwner::PartlyAnsweringOwner(const std::string& selection,
                                           std::map<std::string, std::string> answered,
                                           std::vector<std::string> unanswered,
                                           std::function<void()> afterTargets)
    : connection_(xcb_connect(nullptr, nullptr)), answered_(std::move(answered)),
      unanswered_(std::move(unanswered)), afterTargets_(std::move(afterTargets)) {
    xcb_connection_t* x = connection_;
    // xcb_connect() returns an object even when it fails, and that one needs disconnecting too.
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        throw std::runtime_error("PartlyAnsweringOwner: cannot open the display");
    }
    const std::uint32_t window = xcb_generate_id(x);
    // A selection needs a window as its owner; this one is never mapped, so it does not show.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window,
                      xcb_setup_roots_iterator(xcb_get_setup(x)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::uint32_t atom = internAtom(x, selection);
    xcb_set_selection_owner(x, window, atom, XCB_CURRENT_TIME);
    // Taking a selection has no reply of its own. Asking for the owner confirms it, and the round
    // trip means the server has handled the request before the constructor returns.
    auto* owner = xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom), nullptr);
    const bool owning = owner != nullptr && owner->owner == window;
    std::free(owner);
    if (!owning || pipe(stopPipe_) != 0) {
        xcb_disconnect(x);
        throw std::runtime_error("PartlyAnsweringOwner: cannot take the selection");
    }
    server_ = std::thread([this] { serve(); });
}

PartlyAnsweringOwner::~PartlyAnsweringOwner() {
    // The byte wakes the poll() in serve(), which otherwise waits without a limit.
    const char stop = 0;
    (void)!write(stopPipe_[1], &stop, 1);
    server_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    xcb_disconnect(connection_);
}

void PartlyAnsweringOwner::serve() {
    xcb_connection_t* x = connection_;
    const std::uint32_t targetsAtom = internAtom(x, "TARGETS");
    // The list names TARGETS itself, then the answered and the unanswered targets: one of each
    // gives three atoms.
    std::vector<std::uint32_t> targets = {targetsAtom};
    // The pointers lead into answered_, which must not change while the thread runs.
    std::map<std::uint32_t, const std::string*> data;
    for (const auto& [target, value] : answered_) {
        targets.push_back(internAtom(x, target));
        data[targets.back()] = &value;
    }
    for (const auto& target : unanswered_) {
        targets.push_back(internAtom(x, target));
    }
    pollfd fds[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    while (true) {
        // The queue is emptied before poll(), because xcb may already have read events off the
        // socket, and poll() would not report those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            // The top bit marks events sent by another client; masking it accepts these requests
            // as well.
            if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST) {
                continue;
            }
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            const auto answer = data.find(request.target);
            if (request.target == targetsAtom) {
                // Format 32 counts atoms, not bytes. The property is written before the
                // notification, as the requestor reads it once notified.
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(targets.size()),
                                    targets.data());
            } else if (answer != data.end()) {
                xcb_change_property(
                    x, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target,
                    8, static_cast<std::uint32_t>(answer->second->size()), answer->second->data());
            } else if (std::find(unanswered_.begin(), unanswered_.end(),
                                 atomName(x, request.target)) != unanswered_.end()) {
                continue; // hangs on this one
            } else {
                // A notification without a property is the ICCCM way to refuse, so the requestor
                // need not wait for a timeout.
                notifyRequestor(x, request, XCB_NONE); // refuses what it does not have
                continue;
            }
            notifyRequestor(x, request, request.property);
            if (request.target == targetsAtom && afterTargets_) {
                // The answer has to leave before the callback, which may let another client take
                // the selection.
                xcb_flush(x);
                afterTargets_();
            }
        }
        xcb_flush(x);
        // A broken connection would make poll() return again and again, so the thread ends here;
        // the destructor can still join it.
        if (xcb_connection_has_error(x)) {
            return;
        }
        poll(fds, 2, -1);
        if (fds[1].revents != 0) {
            return;
        }
    }
}

} // namespace veltaro::test
