/*
 * Reads the clipboard over a connection of its own and writes it through a selection owner that
 * lives on another thread's event loop. Reads take the mutex and run on the caller's thread;
 * writes and clears go to the owner's thread as a queued call, which the caller waits for. A read
 * made on the owner's thread while that owner holds the clipboard takes the entries straight from
 * it, since waiting there would block the event loop that has to answer. Owner changes are counted
 * from XFixes notifications on the reading connection.
 */
#include "platform/x11/x11_pasteboard.h"

#include "platform/common/clipboard_entries.h"
#include "platform/x11/x11_selection_owner.h"
#include "platform/x11/x11_selection_reader.h"

#include <QMetaObject>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace veltaro {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Bounds that keep a slow or hostile owner from holding the reader.
constexpr std::size_t totalLimit = 64 * 1024 * 1024;
constexpr auto perTarget = 1s;
// Caps a whole items() call: with 2.5 s already spent, the next target gets the remaining 0.5 s
// instead of a full perTarget.
constexpr auto perRead = 3s;
constexpr auto ownerThreadWait = 1s;

const std::vector<std::string> utf8TextTargets = {"UTF8_STRING", "text/plain;charset=utf-8"};

} // namespace

X11Pasteboard::X11Pasteboard()
    : connection_(openX11Connection()), owner_(std::make_shared<SelectionOwner>("CLIPBOARD")) {
    // Without a connection reader_ stays null, and the reads that need it return nullopt.
    if (!connection_) {
        return;
    }
    Display* display = connection_.get();
    reader_ = std::make_unique<SelectionReader>(display, "CLIPBOARD");
    int errorBase = 0;
    if (XFixesQueryExtension(display, &fixesEventBase_, &errorBase)) {
        // Besides a new owner, the loss of the owner's window or client is reported, so a
        // clipboard that becomes empty counts as a change too.
        XFixesSelectSelectionInput(
            display, DefaultRootWindow(display), XInternAtom(display, "CLIPBOARD", False),
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                XFixesSelectionClientCloseNotifyMask);
    } else {
        // A negative base marks XFixes as absent: changeCount() then returns its count unchanged.
        fixesEventBase_ = -1;
    }
}

// After a restore this process serves the user's clipboard, which would end with it.
X11Pasteboard::~X11Pasteboard() {
    owner_->handOverToManager();
}

std::int64_t X11Pasteboard::changeCount() {
    std::lock_guard lock(mutex_);
    if (!connection_ || fixesEventBase_ < 0) {
        return changes_;
    }
    // The round trip brings in every owner change the server made before it.
    XSync(connection_.get(), False);
    XEvent event;
    // Takes only the XFixes notifications off the queue and does not block. Two copies between
    // calls raise the count by two.
    while (XCheckTypedEvent(connection_.get(), fixesEventBase_ + XFixesSelectionNotify, &event)) {
        ++changes_;
    }
    return changes_;
}

std::optional<std::vector<PasteboardEntry>> X11Pasteboard::servedHere() {
    // The owner's state is read only on its own thread. Other callers go through the X server, and
    // the owner's event loop is free to answer them.
    if (QThread::currentThread() != owner_->thread()) {
        return std::nullopt;
    }
    return owner_->owned();
}

// Returns nullopt when the contents could not be saved whole, and an empty vector when nothing is
// on the clipboard.
std::optional<std::vector<PasteboardItem>> X11Pasteboard::items() {
    if (auto entries = servedHere()) {
        return std::vector{PasteboardItem{std::move(*entries)}};
    }
    std::lock_guard lock(mutex_);
    if (!reader_) {
        return std::nullopt;
    }
    const auto deadline = SteadyClock::now() + perRead;
    const auto targets = reader_->targets(std::min(deadline, SteadyClock::now() + perTarget));
    if (!targets) {
        // An empty clipboard has no owner; an owner that did not answer holds data we
        // could not save.
        if (reader_->hasOwner()) {
            return std::nullopt;
        }
        return std::vector<PasteboardItem>{};
    }
    PasteboardItem item;
    std::size_t left = totalLimit;
    for (const auto& target : *targets) {
        // A target the owner lists twice is read once.
        const bool seen = std::any_of(item.entries.begin(), item.entries.end(),
                                      [&](const auto& entry) { return entry.type == target; });
        if (seen || isSelectionMetaType(target)) {
            continue;
        }
        auto data = reader_->read(target, std::min(deadline, SteadyClock::now() + perTarget), left);
        // A type that was not read whole could not be put back.
        if (!data) {
            return std::nullopt;
        }
        // The size budget is shared by the targets: after one of 40 MiB, the next read gets a
        // limit of 24 MiB. A target without data is still recorded and costs nothing.
        if (data.value()) {
            left -= data.value()->size();
        }
        item.entries.push_back({target, std::move(data.value())});
    }
    return std::vector{std::move(item)};
}

std::optional<std::string> X11Pasteboard::plainText() {
    if (auto entries = servedHere()) {
        return plainTextOf(*entries);
    }
    std::lock_guard lock(mutex_);
    if (!reader_) {
        return std::nullopt;
    }
    // The first type that yields data wins. Each try has its own second, with no bound over the
    // whole loop as in items().
    for (const std::string& target : plainTextTypes) {
        if (auto data = reader_->read(target, SteadyClock::now() + perTarget, totalLimit);
            data && data.value()) {
            return plainTextOf({{target, std::move(data.value())}});
        }
    }
    return std::nullopt;
}

void X11Pasteboard::clearContents() {
    onOwnerThread([](SelectionOwner& owner) {
        owner.clear();
        return true;
    });
}

bool X11Pasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    const std::vector<PasteboardEntry> entries = mergedEntries(items);
    // The work refers to a local of this function, so onOwnerThread() must not return while the
    // work can still run.
    return onOwnerThread([&](SelectionOwner& owner) { return owner.take(entries); });
}

bool X11Pasteboard::setPlainText(const std::string& text) {
    return writeItems({PasteboardItem{utf8TextEntries(utf8TextTargets, text)}});
}

bool X11Pasteboard::onOwnerThread(const std::function<bool(SelectionOwner&)>& work) {
    // A queued call could not run while its own thread waits for it, so the work is done at once.
    if (QThread::currentThread() == owner_->thread()) {
        return work(*owner_);
    }
    // The call may outlive the wait: it then does nothing if it had not started.
    struct Call {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool abandoned = false;
        bool done = false;
        bool result = false;
    };
    // Shared by both sides, because the queued lambda may run after this function has returned.
    auto call = std::make_shared<Call>();
    // Weak, so that a call still in the queue does not prolong the owner's life.
    std::weak_ptr<SelectionOwner> owner = owner_;
    QMetaObject::invokeMethod(
        owner_.get(),
        [call, owner, work] {
            {
                std::lock_guard lock(call->mutex);
                // `abandoned` and `started` are tested and set under one lock, so either the
                // caller gives up or the work runs, not both.
                if (call->abandoned) {
                    return;
                }
                call->started = true;
            }
            const auto alive = owner.lock();
            const bool result = alive && work(*alive);
            std::lock_guard lock(call->mutex);
            call->result = result;
            call->done = true;
            call->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(call->mutex);
    if (!call->changed.wait_for(lock, ownerThreadWait, [&] { return call->done; })) {
        // After a second, work that has not started is cancelled and reported as failed. Work
        // already running is waited for without a bound, since it may use the caller's locals.
        if (!call->started) {
            call->abandoned = true;
            return false;
        }
        call->changed.wait(lock, [&] { return call->done; });
    }
    return call->result;
}

} // namespace veltaro
