/*
 * Owns an X selection on a private connection and serves its data to other clients from the Qt
 * event loop. take() claims the selection and stores the entries; after that a socket notifier or
 * a queued call runs processEvents(), which passes requests to answer() and property deletions to
 * continueTransfer(). Small data goes out in one property, large data in chunks tracked in
 * transfers_. Code that waits for a reply itself must handle other events or schedule processing,
 * or requests would sit unseen in XCB's queue.
 */
#include "platform/x11/x11_selection_owner.h"

#include "platform/x11/x11_selection_notify.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <xcb/xcb.h>

namespace veltaro {

namespace {

// Above this, data goes incrementally, in chunks of this size: well under any server's
// request limit.
constexpr std::size_t incrementalThreshold = 256 * 1024;
constexpr std::size_t chunkSize = 64 * 1024;
// A requestor that stops fetching chunks for this long is forgotten.
constexpr auto abandonedAfter = std::chrono::seconds(5);
// How long a clipboard manager may take to save what is handed over at quit, and to make its
// next request meanwhile: a manager that owns CLIPBOARD_MANAGER and never answers (Xfce's
// clipman) holds the quit up this much.
constexpr auto handOverWait = std::chrono::seconds(5);
constexpr auto handOverSilence = std::chrono::seconds(1);

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

// An incremental transfer in progress, found again by its requestor and property. `offset` counts
// the bytes already written, and `type` is the target, which each chunk carries.
struct SelectionOwner::Transfer {
    std::uint32_t requestor;
    std::uint32_t property;
    std::uint32_t type;
    std::shared_ptr<const std::vector<PasteboardEntry>> entries; // keeps `data` alive
    const Bytes* data;
    std::size_t offset;
    std::chrono::steady_clock::time_point lastActivity;
};

SelectionOwner::SelectionOwner(const char* selection) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // After a failed connection take() returns false, and clear() and handOverToManager() return
    // at once.
    if (xcb_connection_has_error(connection_)) {
        return;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is not mapped; it is there to own the selection. Property events are selected
    // because serverTime() waits for one.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, -10, -10, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    selection_ = atom(selection);
    notifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { processEvents(); });
}

SelectionOwner::~SelectionOwner() {
    release();
    xcb_disconnect(connection_);
}

// Asks the server once per name and then answers from atoms_. A failed lookup is not remembered,
// so it is tried again.
std::uint32_t SelectionOwner::atom(const std::string& name) {
    if (const auto known = atoms_.find(name); known != atoms_.end()) {
        return known->second;
    }
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    scheduleProcessing();
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    atoms_.emplace(name, reply->atom);
    return reply->atom;
}

// Replies read while waiting may have queued events that the notifier will not signal.
void SelectionOwner::scheduleProcessing() {
    // At most one call is queued at a time. processEvents() lowers the flag before it drains the
    // queue, so replies read during the draining can schedule another run.
    if (!processingScheduled_) {
        processingScheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { processEvents(); }, Qt::QueuedConnection);
    }
}

// A server timestamp for this connection: the time of a property change it makes.
std::uint32_t SelectionOwner::serverTime() {
    const std::uint32_t marker = atom("VELTARO_TIMESTAMP");
    // Appending zero bytes leaves the property as it was but still raises a PropertyNotify, which
    // carries the server's time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, marker, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        Reply<xcb_generic_event_t> owned(event, &std::free);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->window == window_ && notify->atom == marker) {
                return notify->time;
            }
        }
        // Events that arrive before the awaited one are handled here, as they have already left
        // the queue.
        handle(*event);
    }
    // Reached only when the connection has broken.
    return XCB_CURRENT_TIME;
}

bool SelectionOwner::take(const std::vector<PasteboardEntry>& entries) {
    if (xcb_connection_has_error(connection_)) {
        return false;
    }
    auto kept = std::make_shared<std::vector<PasteboardEntry>>();
    // Entries without data are left out, which is what lets serve() dereference an entry's data
    // without a test.
    for (const auto& entry : entries) {
        if (entry.data) {
            kept->push_back(entry);
        }
    }
    // A real server time is needed: kept in ownedSince_, it separates requests meant for an
    // earlier owner and is the answer to TIMESTAMP.
    const std::uint32_t time = serverTime();
    xcb_set_selection_owner(connection_, window_, selection_, time);
    // The server ignores a claim that is older than the last owner change and reports no error, so
    // the owner is read back.
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_),
                                      nullptr),
        &std::free);
    scheduleProcessing();
    owning_ = owner && owner->owner == window_;
    if (owning_) {
        entries_ = std::move(kept);
        ownedSince_ = time;
    }
    return owning_;
}

// clear() empties the selection whoever holds it. Calling it only while owning keeps another
// client's data in place.
void SelectionOwner::release() {
    if (owning_) {
        clear();
    }
}

void SelectionOwner::clear() {
    if (xcb_connection_has_error(connection_)) {
        return;
    }
    xcb_set_selection_owner(connection_, XCB_NONE, selection_, serverTime());
    xcb_flush(connection_);
    owning_ = false;
    entries_.reset();
}

std::optional<std::vector<PasteboardEntry>> SelectionOwner::owned() const {
    // nullopt means that the selection is not held here, while an empty vector means that it is
    // held with nothing to offer.
    if (!owning_ || !entries_) {
        return std::nullopt;
    }
    return *entries_;
}

// Blocks the thread and runs an event loop of its own, because the manager fetches the data
// through ordinary requests that must be answered during the wait.
void SelectionOwner::handOverToManager() {
    if (!owning_ || xcb_connection_has_error(connection_)) {
        return;
    }
    const std::uint32_t manager = atom("CLIPBOARD_MANAGER");
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, manager),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_NONE) {
        return;
    }
    // No list of targets: the manager saves every target it is offered.
    xcb_convert_selection(connection_, window_, manager, atom("SAVE_TARGETS"), XCB_NONE,
                          serverTime());
    xcb_flush(connection_);
    const auto deadline = std::chrono::steady_clock::now() + handOverWait;
    auto silentUntil = std::chrono::steady_clock::now() + handOverSilence;
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (!xcb_connection_has_error(connection_)) {
        // Events that XCB has already read no longer show on the descriptor, so the queue is
        // emptied before poll().
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Reply<xcb_generic_event_t> owned(event, &std::free);
            if (isSaveAnswer(*event)) {
                return;
            }
            handle(*event);
            silentUntil = std::chrono::steady_clock::now() + handOverSilence;
        }
        // Answers still in the buffer must go out before the wait, or the manager would be waiting
        // for them in turn.
        xcb_flush(connection_);
        // The nearer limit counts. If the last event came 0.4 s ago, 0.6 s are left, or less when
        // the five seconds run out sooner.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min(deadline, silentUntil) - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        // The result is not needed: after data, a timeout or a signal the loop looks at the queue
        // and the clock again.
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// The manager's answer to SAVE_TARGETS, whether it saved or refused.
bool SelectionOwner::isSaveAnswer(const xcb_generic_event_t& event) {
    // The top bit marks an event sent by a client, as this one is: 0x9f becomes 0x1f, the code of
    // SelectionNotify.
    if ((event.response_type & ~0x80) != XCB_SELECTION_NOTIFY) {
        return false;
    }
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
    return notify.requestor == window_ && notify.selection == atom("CLIPBOARD_MANAGER") &&
           notify.target == atom("SAVE_TARGETS");
}

void SelectionOwner::processEvents() {
    processingScheduled_ = false;
    const auto now = std::chrono::steady_clock::now();
    // Stalled transfers are dropped only when this runs, so on a quiet connection one may outlast
    // the limit.
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        return now - transfer.lastActivity > abandonedAfter;
    });
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        Reply<xcb_generic_event_t> owned(event, &std::free);
        handle(*event);
    }
    xcb_flush(connection_);
}

void SelectionOwner::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & ~0x80) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        break;
    case XCB_SELECTION_CLEAR:
        // Dropping entries_ releases only this reference; each transfer holds its own.
        if (reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection == selection_) {
            // Another client took over; transfers under way still finish.
            owning_ = false;
            entries_.reset();
        }
        break;
    case XCB_PROPERTY_NOTIFY:
        continueTransfer(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        break;
    default: // errors of requests to windows that went away, among others
        break;
    }
}

void SelectionOwner::answer(const xcb_selection_request_event_t& request) {
    // Obsolete clients name no property: the target is the property then.
    const std::uint32_t property = request.property != XCB_NONE ? request.property : request.target;
    bool served = false;
    // A request stamped before the claim was meant for an earlier owner. With ownedSince_ at 5000,
    // the time 4990 is refused and 5000 is served, as is the special value for the current time.
    if (owning_ && request.selection == selection_ &&
        (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_)) {
        // The property carries the list of conversions, so the fallback to the target does not do
        // here; such a request ends refused in serve().
        if (request.target == atom("MULTIPLE") && request.property != XCB_NONE) {
            serveMultiple(request.requestor, property);
            served = true;
        } else {
            served = serve(request.requestor, property, request.target);
        }
    }
    // The notification comes after the data has been written, since it tells the requestor to read
    // the property.
    notifyRequestor(connection_, request, served ? property : XCB_NONE);
    xcb_flush(connection_);
}

// Writes one conversion into the requestor's property, or returns false with nothing written when
// no entry has that type. It relies on answer() having checked that the selection is owned, so
// that entries_ is set.
bool SelectionOwner::serve(std::uint32_t requestor, std::uint32_t property, std::uint32_t target) {
    if (target == atom("TARGETS")) {
        std::vector<std::uint32_t> targets = {atom("TARGETS"), atom("TIMESTAMP"), atom("MULTIPLE")};
        for (const auto& entry : *entries_) {
            targets.push_back(atom(entry.type));
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(targets.size()), targets.data());
        return true;
    }
    if (target == atom("TIMESTAMP")) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        return true;
    }
    const auto entry = std::find_if(entries_->begin(), entries_->end(), [&](const auto& candidate) {
        return atom(candidate.type) == target;
    });
    if (entry == entries_->end()) {
        return false;
    }
    const Bytes& data = *entry->data;
    // Exactly 256 KiB still goes in one piece.
    if (data.size() <= incrementalThreshold) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            static_cast<std::uint32_t>(data.size()), data.data());
        return true;
    }
    // Chunks follow each deletion of the property by the requestor.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Deletions must be selected before the INCR property is written, or the requestor's first one
    // could be missed and the transfer would not start.
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
    const auto size = static_cast<std::uint32_t>(data.size());
    // The property holds the total size for now. Its deletion by the requestor asks for the first
    // chunk.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, atom("INCR"), 32,
                        1, &size);
    transfers_.push_back(
        {requestor, property, target, entries_, &data, 0, std::chrono::steady_clock::now()});
    return true;
}

// The property lists pairs of target and destination property. Each pair is served on its own, and
// a refused one gets XCB_NONE as its property before the list is written back: with no image held,
// {UTF8_STRING, A, image/png, B} becomes {UTF8_STRING, A, image/png, XCB_NONE}.
void SelectionOwner::serveMultiple(std::uint32_t requestor, std::uint32_t property) {
    Reply<xcb_get_property_reply_t> pairs(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, requestor, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff),
                               nullptr),
        &std::free);
    if (!pairs || pairs->format != 32) {
        return;
    }
    // The length is in bytes: 16 of them are four atoms, or two pairs.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(pairs.get())) / 4;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(pairs.get()));
    std::vector<std::uint32_t> answered(values, values + count);
    // Large data goes incrementally in its own property, as for a single conversion: a
    // clipboard manager saving everything asks for it this way.
    for (std::size_t i = 0; i + 1 < answered.size(); i += 2) {
        if (!serve(requestor, answered[i + 1], answered[i])) {
            answered[i + 1] = XCB_NONE;
        }
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, pairs->type, 32,
                        static_cast<std::uint32_t>(answered.size()), answered.data());
}

void SelectionOwner::continueTransfer(const xcb_property_notify_event_t& event) {
    // Writing a chunk raises a notification as well, with another state. Only a deletion shows
    // that the requestor has taken the last chunk.
    if (event.state != XCB_PROPERTY_DELETE) {
        return;
    }
    const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (transfer == transfers_.end()) {
        return;
    }
    // For 307200 bytes this gives four chunks of 65536, one of 45056 and then 0, the empty chunk
    // that marks the end.
    const std::size_t size = std::min(chunkSize, transfer->data->size() - transfer->offset);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property,
                        transfer->type, 8, static_cast<std::uint32_t>(size),
                        transfer->data->data() + transfer->offset);
    transfer->offset += size;
    // Each fetched chunk restarts the five seconds, so a slow requestor that keeps going is not
    // forgotten.
    transfer->lastActivity = std::chrono::steady_clock::now();
    // The empty chunk that ends the transfer has just been written.
    if (size == 0) {
        transfers_.erase(transfer);
    }
    xcb_flush(connection_);
}

} // namespace veltaro
