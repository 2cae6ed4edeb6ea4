/*
 * Reads and sets the clipboard and the primary selection over the wlroots data-control protocol,
 * with one thread that runs the Wayland connection. While it runs, only that thread uses the
 * protocol objects: contents(), read() and set() post a task, an eventfd wakes the poll loop to
 * run it, and the caller waits on a Pending until its deadline. Selection events keep the latest
 * offer and a change number for each selection; read() takes the number that contents() gave and
 * fails once the selection has moved on. Data served to other clients leaves in chunks from the
 * same loop, so its tasks must not block.
 */
#include "platform/wayland/data_control_device.h"

#include "platform/wayland/pipe_reading.h"
#include "platform/wayland/unique_fd.h"
#include "wlr_data_control_unstable_v1.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

// A reader that takes no data for this long is dropped, so it cannot hold a transfer open.
constexpr auto abandonedAfter = 5s;
// The most that one transfer writes in a pass, so a long value does not hold up the others: 150000
// bytes go as 65536, 65536 and 18928 when the pipe takes each chunk whole.
constexpr std::size_t chunkSize = 64 * 1024;

// A value that another thread gives once; waited for within a deadline.
template <class T> class Pending {
  public:
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
        changed_.notify_all();
    }
    std::optional<T> wait(Deadline deadline) {
        std::unique_lock lock(mutex_);
        // The predicate covers a value set before the wait began and wake-ups without one. At the
        // deadline value_ is still empty, and that is the answer.
        changed_.wait_until(lock, deadline, [&] { return value_.has_value(); });
        return value_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<T> value_;
};

// Owns an offer's proxy, so a copy would destroy it twice. Its address is the data of its
// listener: only the pointer to it may move, not the object.
struct Offer {
    explicit Offer(zwlr_data_control_offer_v1* proxy) : proxy(proxy) {}
    ~Offer() { zwlr_data_control_offer_v1_destroy(proxy); }
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;

    zwlr_data_control_offer_v1* proxy;
    std::vector<std::string> types;
};

using Entries = std::shared_ptr<const std::vector<PasteboardEntry>>;

// Data being written to a reader, a chunk whenever its pipe takes more.
struct Transfer {
    UniqueFd fd;
    Entries keep; // keeps `data` alive
    const Bytes* data;
    std::size_t offset = 0;
    std::chrono::steady_clock::time_point lastActivity;
};

std::size_t slot(SelectionKind kind) {
    return kind == SelectionKind::clipboard ? 0 : 1;
}

// Written to a pipe whose reader has gone, the thread gets EPIPE instead of the signal
// that would end the process.
void blockBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A blocked SIGPIPE stays pending, so it is taken off here after the writes. The zero timeout
// makes sigtimedwait return at once when none is left, which ends the loop.
void discardBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    const timespec now{0, 0};
    while (sigtimedwait(&set, nullptr, &now) == SIGPIPE) {
    }
}

} // namespace

// Listeners, tasks and the thread hold raw pointers to this object, so it must stay at one address
// and outlive the thread.
struct DataControlDevice::Connection {
    struct Source {
        zwlr_data_control_source_v1* proxy;
        Entries entries;
        Connection* connection;
    };
    struct Held {
        std::unique_ptr<Offer> offer; // none: the selection is empty
        // Goes up by one at every selection event, an emptied selection included, so a reader can
        // tell whether the offer is still the one whose types it saw.
        std::int64_t change = 0;
    };

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    std::uint32_t version = 0;
    UniqueFd wake;
    std::thread thread;

    std::mutex mutex; // guards the two members below
    std::vector<std::function<void()>> tasks;
    bool running = true;
    // Held while the listener runs, so that it is never called once replaced.
    std::mutex listenerMutex;
    std::function<void(SelectionKind)> listener;

    // Used by the connection's thread only (and before it starts, and after it ends).
    std::unique_ptr<Offer> announced;
    std::array<Held, 2> held;
    // Held by pointer, because each Source's address is its listener's data and must survive the
    // vector growing.
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<Transfer> transfers;

    ~Connection();
    bool post(std::function<void()> task);
    void loop();
    void runTasks();
    // `ready` holds the poll results of the first transfers; later ones wait for the next poll.
    void serveTransfers(const std::vector<pollfd>& ready, std::size_t polled);
    void selectionChanged(SelectionKind kind, zwlr_data_control_offer_v1* proxy);
    void afterRoundTrip(std::function<void()> then);
    void send(Source& source, const char* type, int fd);
    void cancel(Source& source);
};

namespace {

void onRegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                      std::uint32_t version) {
    auto& connection = *static_cast<DataControlDevice::Connection*>(data);
    // The first seat is kept and later ones are ignored, as the device belongs to one seat.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && connection.seat == nullptr) {
        connection.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        // Version 2 brought the primary selection. An offer of 1 binds 1, and an offer of 2 or
        // more binds 2, the newest that the listeners here handle.
        connection.version = std::min<std::uint32_t>(version, 2);
        connection.manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, connection.version));
    }
}

void onRegistryGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {onRegistryGlobal, onRegistryGlobalRemove};

void onOfferType(void* data, zwlr_data_control_offer_v1*, const char* type) {
    static_cast<Offer*>(data)->types.emplace_back(type);
}

const zwlr_data_control_offer_v1_listener offerListener = {onOfferType};

void onDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* proxy) {
    auto& connection = *static_cast<DataControlDevice::Connection*>(data);
    // The types follow as separate events, so the listener must be attached before they are
    // dispatched. The offer waits in `announced` for a selection event to claim it; an unclaimed
    // one is destroyed when the next takes its place.
    connection.announced = std::make_unique<Offer>(proxy);
    zwlr_data_control_offer_v1_add_listener(proxy, &offerListener, connection.announced.get());
}

void onSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* proxy) {
    static_cast<DataControlDevice::Connection*>(data)->selectionChanged(SelectionKind::clipboard,
                                                                        proxy);
}

void onPrimarySelection(void* data, zwlr_data_control_device_v1*,
                        zwlr_data_control_offer_v1* proxy) {
    static_cast<DataControlDevice::Connection*>(data)->selectionChanged(SelectionKind::primary,
                                                                        proxy);
}

// The seat went away: the selections are no longer known.
void onFinished(void* data, zwlr_data_control_device_v1*) {
    auto& connection = *static_cast<DataControlDevice::Connection*>(data);
    // The loop does not hold this mutex while it dispatches, so locking it here cannot deadlock.
    // It sees the flag at the top of its next pass, and post() refuses tasks from now on.
    std::lock_guard lock(connection.mutex);
    connection.running = false;
}

const zwlr_data_control_device_v1_listener deviceListener = {onDataOffer, onSelection, onFinished,
                                                             onPrimarySelection};

void onSend(void* data, zwlr_data_control_source_v1*, const char* type, std::int32_t fd) {
    auto& source = *static_cast<DataControlDevice::Connection::Source*>(data);
    source.connection->send(source, type, fd);
}

void onCancelled(void* data, zwlr_data_control_source_v1*) {
    auto& source = *static_cast<DataControlDevice::Connection::Source*>(data);
    source.connection->cancel(source);
}

const zwlr_data_control_source_v1_listener sourceListener = {onSend, onCancelled};

void onCallbackDone(void* data, wl_callback* callback, std::uint32_t) {
    // Takes back the function that afterRoundTrip() allocated, to free it after its one call.
    const std::unique_ptr<std::function<void()>> then(static_cast<std::function<void()>*>(data));
    wl_callback_destroy(callback);
    (*then)();
}

const wl_callback_listener callbackListener = {onCallbackDone};

} // namespace

DataControlDevice::Connection::~Connection() {
    // Closing the pipes first ends the data for their readers. The proxies must all go before the
    // disconnect, which frees the connection they use. The null checks let connect() drop a
    // connection that is only partly set up.
    transfers.clear();
    for (const auto& source : sources) {
        zwlr_data_control_source_v1_destroy(source->proxy);
    }
    sources.clear();
    for (Held& selection : held) {
        selection.offer.reset();
    }
    announced.reset();
    if (device != nullptr) {
        zwlr_data_control_device_v1_destroy(device);
    }
    if (manager != nullptr) {
        zwlr_data_control_manager_v1_destroy(manager);
    }
    if (seat != nullptr) {
        wl_seat_destroy(seat);
    }
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    if (display != nullptr) {
        wl_display_disconnect(display);
    }
}

// Queues a task for the connection's thread and wakes its poll. True means queued, not run: a task
// left over when the loop ends never runs, so callers bound their wait with a deadline.
bool DataControlDevice::Connection::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        if (!running) {
            return false;
        }
        tasks.push_back(std::move(task));
    }
    const std::uint64_t one = 1;
    return ::write(wake.get(), &one, sizeof one) == sizeof one;
}

void DataControlDevice::Connection::selectionChanged(SelectionKind kind,
                                                     zwlr_data_control_offer_v1* proxy) {
    Held& selection = held[slot(kind)];
    // A null proxy means that the selection was emptied. Either branch destroys the former offer,
    // so a task must look the offer up in `held` afresh and not keep a pointer to it.
    if (proxy != nullptr && announced && announced->proxy == proxy) {
        selection.offer = std::move(announced);
    } else {
        selection.offer.reset();
    }
    ++selection.change;
    // The listener runs on the connection's thread under this lock. It must not call
    // setChangeListener(), which needs the same lock, nor wait in contents(), read() or set(),
    // whose tasks need this thread.
    std::lock_guard lock(listenerMutex);
    if (listener) {
        listener(kind);
    }
}

// Runs `then` on this thread once the compositor has answered a sync. It answers requests in
// order, so every event it sent before that answer has been dispatched by then.
void DataControlDevice::Connection::afterRoundTrip(std::function<void()> then) {
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &callbackListener,
                             new std::function<void()>(std::move(then)));
}

void DataControlDevice::Connection::send(Source& source, const char* type, int fd) {
    // Owned from here on, so the early return below closes it, and a reader asking for a type
    // without data gets an end of data instead of waiting.
    UniqueFd reader(fd);
    const auto entry = std::find_if(source.entries->begin(), source.entries->end(),
                                    [&](const PasteboardEntry& e) { return e.type == type; });
    if (entry == source.entries->end() || !entry->data) {
        return;
    }
    ::fcntl(reader.get(), F_SETFL, ::fcntl(reader.get(), F_GETFL) | O_NONBLOCK);
    // The pipe is non-blocking by now, as a full one would otherwise stop the whole loop. Sharing
    // the entries keeps the data valid if the selection is lost midway.
    transfers.push_back(
        {std::move(reader), source.entries, &*entry->data, 0, std::chrono::steady_clock::now()});
}

void DataControlDevice::Connection::cancel(Source& source) {
    // The erase frees the object that `source` refers to, so nothing may use it afterwards.
    // Transfers under way go on from their own share of the entries.
    zwlr_data_control_source_v1_destroy(source.proxy);
    std::erase_if(sources, [&](const auto& kept) { return kept.get() == &source; });
}

void DataControlDevice::Connection::runTasks() {
    std::uint64_t count = 0;
    // One read clears the counter, however many posts it holds. It must come before the swap: a
    // task posted in between is taken now and costs only an empty pass later, while in the other
    // order its wake-up could be lost.
    [[maybe_unused]] const auto drained = ::read(wake.get(), &count, sizeof count);
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex);
        due.swap(tasks);
    }
    // The lock is released by now, so a task may take it and other threads can post meanwhile.
    for (const auto& task : due) {
        task();
    }
}

void DataControlDevice::Connection::serveTransfers(const std::vector<pollfd>& ready,
                                                   std::size_t polled) {
    const auto now = std::chrono::steady_clock::now();
    // Index i means the same transfer in both vectors: dispatching only appends, and erasing waits
    // until this loop is over.
    for (std::size_t i = 0; i < polled; ++i) {
        Transfer& transfer = transfers[i];
        // Errors and hang-ups pass as well, so that the write fails and shows that the reader has
        // gone.
        if ((ready[i].revents & (POLLOUT | POLLERR | POLLHUP)) == 0) {
            continue;
        }
        const std::size_t left = transfer.data->size() - transfer.offset;
        const ssize_t written = ::write(transfer.fd.get(), transfer.data->data() + transfer.offset,
                                        std::min(left, chunkSize));
        if (written > 0) {
            transfer.offset += static_cast<std::size_t>(written);
            transfer.lastActivity = now;
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            transfer.fd.reset(); // the reader has gone
        }
    }
    discardBrokenPipeSignal();
    // Covers the transfers not polled yet too. An empty value, with offset 0 equal to size 0, is
    // closed here without a write, and its reader sees the end.
    std::erase_if(transfers, [&](const Transfer& transfer) {
        return !transfer.fd || transfer.offset == transfer.data->size() ||
               now - transfer.lastActivity > abandonedAfter;
    });
}

void DataControlDevice::Connection::loop() {
    blockBrokenPipeSignal();
    const int displayFd = wl_display_get_fd(display);
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (!running) {
                break;
            }
        }
        // Preparing fails while events are still queued, so they are dispatched until it succeeds.
        // Each success must be followed by a read or a cancel, on every path below.
        while (wl_display_prepare_read(display) != 0) {
            wl_display_dispatch_pending(display);
        }
        // Sends the requests made by the last pass's tasks and by the handlers; they would
        // otherwise sit in the buffer while the poll sleeps.
        wl_display_flush(display);
        // Events dispatched after the poll may start more transfers.
        const std::size_t polled = transfers.size();
        // The order is transfers, display, wake. With two transfers the pipes are 0 and 1, the
        // display 2 and the wake 3, so `polled` is also the display's index.
        std::vector<pollfd> fds;
        for (const Transfer& transfer : transfers) {
            fds.push_back({transfer.fd.get(), POLLOUT, 0});
        }
        fds.push_back({displayFd, POLLIN, 0});
        fds.push_back({wake.get(), POLLIN, 0});
        // Without transfers an event or a post is enough to end the sleep. With them the loop
        // wakes at least every second, since a stalled reader's pipe never becomes writable: it is
        // dropped between 5 and about 6 seconds after its last write.
        const int timeout = transfers.empty() ? -1 : 1000;
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            break;
        }
        const pollfd& displayReady = fds[polled];
        if ((displayReady.revents & POLLIN) != 0) {
            wl_display_read_events(display);
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0 || wl_display_get_error(display) != 0) {
            break;
        }
        if ((fds.back().revents & POLLIN) != 0) {
            runTasks();
        }
        serveTransfers(fds, polled);
    }
    // A failed display ends up here too; clearing the flag makes later posts fail at once instead
    // of waiting for a loop that has ended.
    std::lock_guard lock(mutex);
    running = false;
}

DataControlDevice::DataControlDevice(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

std::unique_ptr<DataControlDevice> DataControlDevice::connect() {
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    // The first round trip brings the globals. Without a seat and the manager there is no
    // selection to reach, and the caller gets null.
    if (wl_display_roundtrip(connection->display) < 0 || connection->seat == nullptr ||
        connection->manager == nullptr) {
        return nullptr;
    }
    connection->device =
        zwlr_data_control_manager_v1_get_data_device(connection->manager, connection->seat);
    zwlr_data_control_device_v1_add_listener(connection->device, &deviceListener, connection.get());
    // The compositor announces both selections at once: known before the first call.
    if (wl_display_roundtrip(connection->display) < 0) {
        return nullptr;
    }
    // Must exist before the thread starts, which polls it from its first pass.
    connection->wake = UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!connection->wake) {
        return nullptr;
    }
    // Stays valid when the unique_ptr moves into the device, as the object itself does not move.
    Connection* running = connection.get();
    connection->thread = std::thread([running] { running->loop(); });
    return std::make_unique<DataControlDevice>(std::move(connection));
}

DataControlDevice::~DataControlDevice() {
    {
        // The flag is cleared before the wake-up, so the woken loop finds it. The join must end
        // before connection_ is destroyed, which happens after this body.
        std::lock_guard lock(connection_->mutex);
        connection_->running = false;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto woken = ::write(connection_->wake.get(), &one, sizeof one);
    connection_->thread.join();
}

bool DataControlDevice::offersPrimary() const {
    return connection_->version >= 2;
}

std::optional<DataControlDevice::Contents> DataControlDevice::contents(SelectionKind kind,
                                                                       Deadline deadline) {
    // Shared with the task, which may still run after the caller has given up at its deadline.
    auto answer = std::make_shared<Pending<Contents>>();
    Connection* connection = connection_.get();
    if (!connection->post([connection, answer, kind] {
            // The round trip counts the changes already sent before the number and the types are
            // copied together. An empty selection gives contents without types, while a failure or
            // a timeout gives no contents.
            connection->afterRoundTrip([connection, answer, kind] {
                const Connection::Held& selection = connection->held[slot(kind)];
                answer->set({selection.change, selection.offer
                                                   ? std::optional{selection.offer->types}
                                                   : std::nullopt});
            });
        })) {
        return std::nullopt;
    }
    return answer->wait(deadline);
}

std::optional<Bytes> DataControlDevice::read(SelectionKind kind, std::int64_t change,
                                             const std::string& type, Deadline deadline,
                                             std::size_t limit) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const UniqueFd readEnd(ends[0]);
    // Closed by the task once the request holds its copy, or with the task if it never runs.
    auto writeEnd = std::make_shared<UniqueFd>(ends[1]);
    auto asked = std::make_shared<Pending<bool>>();
    Connection* connection = connection_.get();
    if (!connection->post([connection, asked, writeEnd, kind, change, type] {
            const Connection::Held& selection = connection->held[slot(kind)];
            // The offer may have been replaced since the caller learned `change`: asked with 4
            // when the count is 5, this refuses instead of reading another selection's data.
            const bool current =
                selection.offer && selection.change == change &&
                std::find(selection.offer->types.begin(), selection.offer->types.end(), type) !=
                    selection.offer->types.end();
            if (current) {
                zwlr_data_control_offer_v1_receive(selection.offer->proxy, type.c_str(),
                                                   writeEnd->get());
            }
            // The reader sees no end of data while a write end is open in this process, so it is
            // closed whether or not a request was made.
            writeEnd->reset();
            asked->set(current);
        })) {
        return std::nullopt;
    }
    // A timeout and a refusal both give none. The same deadline then goes on to bound the reading.
    if (asked->wait(deadline) != true) {
        return std::nullopt;
    }
    return readToEnd(readEnd.get(), deadline, limit);
}

bool DataControlDevice::set(SelectionKind kind,
                            const std::optional<std::vector<PasteboardEntry>>& entries,
                            Deadline deadline) {
    // Version 1 lacks the request, and sending it would be a protocol error that ends the
    // connection.
    if (kind == SelectionKind::primary && !offersPrimary()) {
        return false;
    }
    Entries served;
    // No entries clear the selection, through a null proxy below. An empty list still takes it,
    // with a source that offers no types.
    if (entries) {
        std::vector<PasteboardEntry> withData;
        std::copy_if(entries->begin(), entries->end(), std::back_inserter(withData),
                     [](const PasteboardEntry& entry) { return entry.data.has_value(); });
        served = std::make_shared<const std::vector<PasteboardEntry>>(std::move(withData));
    }
    auto taken = std::make_shared<Pending<bool>>();
    Connection* connection = connection_.get();
    if (!connection->post([connection, taken, served, kind] {
            zwlr_data_control_source_v1* proxy = nullptr;
            if (served) {
                proxy = zwlr_data_control_manager_v1_create_data_source(connection->manager);
                auto source = std::make_unique<Connection::Source>(
                    Connection::Source{proxy, served, connection});
                zwlr_data_control_source_v1_add_listener(proxy, &sourceListener, source.get());
                for (const PasteboardEntry& entry : *served) {
                    zwlr_data_control_source_v1_offer(proxy, entry.type.c_str());
                }
                connection->sources.push_back(std::move(source));
            }
            if (kind == SelectionKind::clipboard) {
                zwlr_data_control_device_v1_set_selection(connection->device, proxy);
            } else {
                zwlr_data_control_device_v1_set_primary_selection(connection->device, proxy);
            }
            // Without the round trip, success would mean only that the request was queued.
            // cancel() removes a source from `sources`, so finding the proxy there shows that it
            // has not been replaced.
            connection->afterRoundTrip([connection, taken, proxy] {
                // A source that lost the selection at once was cancelled meanwhile.
                taken->set(proxy == nullptr ||
                           std::any_of(connection->sources.begin(), connection->sources.end(),
                                       [&](const auto& source) { return source->proxy == proxy; }));
            });
        })) {
        return false;
    }
    return taken->wait(deadline).value_or(false);
}

void DataControlDevice::setChangeListener(std::function<void(SelectionKind)> listener) {
    // Waits for a call in progress, so once this returns the former listener is no longer running.
    std::lock_guard lock(connection_->listenerMutex);
    connection_->listener = std::move(listener);
}

} // namespace veltaro
