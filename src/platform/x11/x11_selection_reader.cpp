/*
 * Fetches a selection's data from the client that owns it, by asking for a conversion and waiting
 * for the answer in a property of a private window. The targets and read methods both go through
 * convert, and read hands over to readIncremental when the owner announces chunks. Conversions
 * share that one window and property, so each has to finish or time out before the next begins.
 * The deadline is a fixed point in time, so all the waits of one read draw on the same allowance.
 */
#include "platform/x11/x11_selection_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdint>
#include <cstring>
#include <poll.h>

namespace veltaro {

namespace {

struct Match {
    Window window;
    int type; // 0: any
};

// Xlib calls this while it scans the queue, so it must not call Xlib functions itself. Type 0 is
// free to stand for any, as X event numbers start at 2.
Bool matches(Display*, XEvent* event, XPointer arg) {
    const auto* match = reinterpret_cast<const Match*>(arg);
    return (match->type == 0 || event->type == match->type) && event->xany.window == match->window;
}

// Takes the next event of the type for the window, leaving every other event queued (the
// connection's other users need theirs); false at the deadline.
bool nextEvent(Display* display, Window window, int type, XEvent& event,
               SelectionReader::Deadline deadline) {
    Match match{window, type};
    XFlush(display);
    // The queue is checked before the clock, so an event that has already arrived is taken even
    // when the deadline has passed.
    while (!XCheckIfEvent(display, &event, matches, reinterpret_cast<XPointer>(&match))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The count is cut to whole milliseconds: with 0.4 ms left it is 0 and the wait ends. This
        // also keeps a negative timeout, which would block without end, away from poll.
        if (left.count() <= 0) {
            return false;
        }
        pollfd poller{ConnectionNumber(display), POLLIN, 0};
        poll(&poller, 1, static_cast<int>(left.count()));
        // Moves what the socket delivered into Xlib's queue without blocking. The result of poll
        // is not needed, since the loop looks at the queue and the clock again either way.
        XEventsQueued(display, QueuedAfterReading);
    }
    return true;
}

} // namespace

void SelectionReader::discardEvents() {
    XEvent stale;
    Match any{window_, 0};
    while (XCheckIfEvent(display_, &stale, matches, reinterpret_cast<XPointer>(&any))) {
    }
}

struct SelectionReader::Property {
    Atom type = None;
    Bytes data;
};

SelectionReader::SelectionReader(Display* display, const char* selection)
    : display_(display), selection_(XInternAtom(display, selection, False)),
      property_(XInternAtom(display, "VELTARO_SELECTION", False)) {
    XSetWindowAttributes attributes{};
    // Chunks of an incremental transfer are noticed through PropertyNotify, which needs this mask;
    // SelectionNotify arrives without one.
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                            InputOnly, CopyFromParent, CWEventMask, &attributes);
}

SelectionReader::~SelectionReader() {
    // Only the window goes; the display stays open, as it belongs to the caller.
    XDestroyWindow(display_, window_);
}

std::optional<SelectionReader::Property> SelectionReader::convert(unsigned long target,
                                                                  Deadline deadline) {
    // Late answers to an earlier conversion that timed out.
    discardEvents();
    // A value left by an earlier conversion must be gone before the request, or it could be read
    // as the answer to this one.
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, selection_, target, property_, window_, CurrentTime);
    XEvent event;
    do {
        if (!nextEvent(display_, window_, SelectionNotify, event, deadline)) {
            return std::nullopt;
        }
    } while (event.xselection.selection != selection_ || event.xselection.target != target);
    // The conversion was refused, or the selection has no owner, in which case the server itself
    // sends this answer.
    if (event.xselection.property == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // The whole value at once: lengths are in 32-bit units.
    if (XGetWindowProperty(display_, window_, property_, 0, 0x1fffffff, False, AnyPropertyType,
                           &type, &format, &count, &after, &value) != Success) {
        return std::nullopt;
    }
    Property property{type, {}};
    if (value != nullptr) {
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* items = reinterpret_cast<const long*>(value);
            for (unsigned long i = 0; i < count; ++i) {
                // A long takes 8 bytes on 64-bit Linux, so each item is narrowed first: three
                // atoms become 12 bytes of data, not 24.
                const auto item = static_cast<std::uint32_t>(items[i]);
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(&item);
                property.data.insert(property.data.end(), bytes, bytes + 4);
            }
        } else {
            // The count is in items, not bytes: 5 items of format 16 give 10 bytes.
            property.data.assign(value, value + count * static_cast<unsigned long>(format / 8));
        }
        XFree(value);
    }
    // An INCR value stays in place, because deleting it tells the owner to start sending;
    // readIncremental does that once it is ready to listen.
    if (type != XInternAtom(display_, "INCR", False)) {
        XDeleteProperty(display_, window_, property_);
    }
    return property;
}

bool SelectionReader::hasOwner() {
    return XGetSelectionOwner(display_, selection_) != None;
}

std::optional<std::vector<std::string>> SelectionReader::targets(Deadline deadline) {
    const auto property = convert(XInternAtom(display_, "TARGETS", False), deadline);
    if (!property || property->type != XA_ATOM) {
        return std::nullopt;
    }
    std::vector<Atom> atoms;
    // Steps through the 4-byte items that convert packed; a remainder shorter than 4 bytes is
    // ignored.
    for (std::size_t at = 0; at + 4 <= property->data.size(); at += 4) {
        std::uint32_t atom = 0;
        std::memcpy(&atom, property->data.data() + at, 4);
        atoms.push_back(atom);
    }
    std::vector<std::string> names;
    for (const Atom atom : atoms) {
        // Atom 0 is skipped, as asking for its name is a protocol error. Names keep the order in
        // which the owner listed them.
        char* name = atom != None ? XGetAtomName(display_, atom) : nullptr;
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::optional<Bytes> SelectionReader::read(const std::string& target, Deadline deadline,
                                           std::size_t limit) {
    auto property = convert(XInternAtom(display_, target.c_str(), False), deadline);
    if (!property) {
        return std::nullopt;
    }
    if (property->type == XInternAtom(display_, "INCR", False)) {
        return readIncremental(deadline, limit);
    }
    // The limit is inclusive: data of exactly that size passes.
    if (property->data.size() > limit) {
        return std::nullopt;
    }
    return std::move(property->data);
}

std::optional<Bytes> SelectionReader::readIncremental(Deadline deadline, std::size_t limit) {
    // Deleting the INCR property starts the transfer; each chunk is a new value of it,
    // and an empty one ends it. The notification of the INCR value itself is still queued.
    discardEvents();
    // The owner writes its first chunk only after this delete, so emptying the queue just before
    // it cannot lose a chunk's notification.
    XDeleteProperty(display_, window_, property_);
    Bytes data;
    bool complete = false;
    while (!complete) {
        XEvent event;
        if (!nextEvent(display_, window_, PropertyNotify, event, deadline)) {
            break;
        }
        // Deleting the property raises PropertyNotify too, with the state PropertyDelete; those
        // events carry no chunk.
        if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue) {
            continue;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        // The True deletes the property once it is read, which is the owner's signal to write the
        // next chunk.
        if (XGetWindowProperty(display_, window_, property_, 0, 0x1fffffff, True, AnyPropertyType,
                               &type, &format, &count, &after, &value) != Success) {
            break;
        }
        if (type == None) { // deleted before it was read: no chunk
            continue;
        }
        const std::size_t size = count * static_cast<std::size_t>(format / 8);
        // Checked before the chunk is added: with a limit of 10, chunks of 6 and 5 bytes stop at
        // the second, and the read fails instead of returning the first 6.
        const bool tooLarge = data.size() + size > limit;
        if (value != nullptr && !tooLarge) {
            data.insert(data.end(), value, value + size);
        }
        if (value != nullptr) {
            XFree(value);
        }
        if (tooLarge) {
            break;
        }
        complete = size == 0;
    }
    XDeleteProperty(display_, window_, property_);
    if (!complete) {
        return std::nullopt;
    }
    return data;
}

} // namespace veltaro
