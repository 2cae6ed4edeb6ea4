/*
 * Finds the focused window by walking the JSON layout tree that sway returns, and runs sway
 * commands. Both use one command connection, guarded by mutex_ and reopened by call() after a
 * failure. Changes of focus come over a second connection, read by a watcher thread that posts
 * each one to the main thread. The two sides share a Watch, which stopWatching() takes apart in a
 * fixed order, so that tasks still queued find no handler to call.
 */
#include "platform/wayland/sway_compositor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr auto callTimeout = 500ms;

Deadline callDeadline() {
    return std::chrono::steady_clock::now() + callTimeout;
}

std::optional<QJsonObject> objectOf(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// A pid that is missing, not a number or not positive counts as unknown.
std::optional<Pid> pidOf(const QJsonObject& node) {
    const auto pid = node.value("pid").toInteger(0);
    return pid > 0 ? std::optional(static_cast<Pid>(pid)) : std::nullopt;
}

// An xdg-shell window names itself by its app_id; an Xwayland one by its WM_CLASS.
std::optional<WindowClass> windowClassOf(const QJsonObject& node) {
    // A null or missing app_id reads as an empty string, which leads on to the Xwayland
    // properties.
    if (const QString appId = node.value("app_id").toString(); !appId.isEmpty()) {
        return WindowClass{appId.toStdString(), appId.toStdString()};
    }
    const QJsonObject properties = node.value("window_properties").toObject();
    WindowClass found{properties.value("instance").toString().toStdString(),
                      properties.value("class").toString().toStdString()};
    if (found.instance.empty() && found.name.empty()) {
        return std::nullopt;
    }
    return found;
}

// The window's surface: `rect` is its container in the layout, `window_rect` the surface
// within it (inside the border and below the title).
std::optional<Rect> surfaceOf(const QJsonObject& node) {
    const QJsonObject outer = node.value("rect").toObject();
    const QJsonObject inner = node.value("window_rect").toObject();
    const double width = inner.value("width").toDouble();
    const double height = inner.value("height").toDouble();
    // Missing JSON values read as 0, so a node without a window_rect ends here too.
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // With rect at (100, 50) and window_rect at (2, 24) sized 800 by 600, the surface is at (102,
    // 74), 800 by 600.
    return Rect{outer.value("x").toDouble() + inner.value("x").toDouble(),
                outer.value("y").toDouble() + inner.value("y").toDouble(), width, height};
}

FocusedWindow windowOf(const QJsonObject& node) {
    return FocusedWindow{pidOf(node), surfaceOf(node), windowClassOf(node)};
}

// Depth first, tiled children before floating ones; the first node marked as focused ends the
// search at every level.
std::optional<QJsonObject> focusedNode(const QJsonObject& node) {
    if (node.value("focused").toBool()) {
        return node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto child : node.value(children).toArray()) {
            if (auto found = focusedNode(child.toObject())) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Other nodes, such as workspaces, can hold the focus too but have no process or surface to
// report.
bool isWindow(const QJsonObject& node) {
    const QString type = node.value("type").toString();
    return type == "con" || type == "floating_con";
}

} // namespace

std::optional<FocusedWindow> focusedWindowInTree(const QJsonObject& tree) {
    const auto focused = focusedNode(tree);
    if (!focused) {
        return std::nullopt;
    }
    return isWindow(*focused) ? windowOf(*focused) : FocusedWindow{};
}

// What the watching thread shares with the main thread's tasks it posts, which may run after
// the compositor went.
struct SwayCompositor::Watch {
    // Guards the handler only. The events connection is read by the watcher and shut down by
    // stopWatching() without it, as a lock held during the endless wait would block the shutdown.
    std::mutex mutex;
    std::function<void(std::optional<Pid>)> activated;
    std::optional<SwayIpc> events;
};

std::unique_ptr<SwayCompositor> SwayCompositor::connect(Executor& executor) {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr) {
        return nullptr;
    }
    // The connection that passes this trial call is kept as the command connection.
    auto connection = SwayIpc::connect(path);
    // sway answers GET_TREE with the root of its layout.
    if (!connection || !connection->call(SwayIpc::getTree, {}, callDeadline())) {
        return nullptr;
    }
    return std::unique_ptr<SwayCompositor>(
        new SwayCompositor(path, std::move(*connection), executor));
}

SwayCompositor::SwayCompositor(std::string path, SwayIpc connection, Executor& executor)
    : path_(std::move(path)), executor_(executor), connection_(std::move(connection)) {}

SwayCompositor::~SwayCompositor() {
    stopWatching();
}

std::optional<QByteArray> SwayCompositor::call(std::uint32_t type, const QByteArray& payload) {
    // One new connection when sway ended the old one (it restarts in place on a reload).
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!connection_) {
            connection_ = SwayIpc::connect(path_);
        }
        if (connection_) {
            if (auto reply = connection_->call(type, payload, callDeadline())) {
                return reply;
            }
        }
        // A connection that failed or timed out is not used again: replies are matched by type
        // alone, so a late answer to this call could be taken for the answer to the next one of
        // the same type. Each attempt gets a new deadline, so two silent ones wait about a second.
        connection_.reset();
    }
    return std::nullopt;
}

std::optional<FocusedWindow> SwayCompositor::focusedWindow() {
    std::lock_guard lock(mutex_);
    const auto reply = call(SwayIpc::getTree, {});
    const auto tree = reply ? objectOf(*reply) : std::nullopt;
    // A failed query also replaces the stored answer, with none.
    last_ = tree ? focusedWindowInTree(*tree) : std::nullopt;
    return last_;
}

bool SwayCompositor::runCommand(const std::string& command) {
    std::optional<QByteArray> reply;
    {
        // The lock covers only the exchange with sway; the reply is parsed after it is released.
        std::lock_guard lock(mutex_);
        reply = call(SwayIpc::runCommand, QByteArray::fromStdString(command));
    }
    // One result for each command of the line.
    const QJsonDocument results = reply ? QJsonDocument::fromJson(*reply) : QJsonDocument();
    // No reply and malformed JSON both give a document that is no array, and so count as failure.
    if (!results.isArray() || results.array().isEmpty()) {
        return false;
    }
    for (const auto result : results.array()) {
        if (!result.toObject().value("success").toBool()) {
            return false;
        }
    }
    return true;
}

// Asks sway nothing, but can wait for the mutex while another thread's call is under way.
std::optional<FocusedWindow> SwayCompositor::lastFocusedWindow() {
    std::lock_guard lock(mutex_);
    return last_;
}

bool SwayCompositor::watchActivation(std::function<void(std::optional<Pid>)> activated) {
    // While a watch exists only its handler is replaced; the thread and connection stay as they
    // are.
    if (watch_) {
        std::lock_guard lock(watch_->mutex);
        watch_->activated = std::move(activated);
        return true;
    }
    auto events = SwayIpc::connect(path_);
    const auto reply = events ? events->call(SwayIpc::subscribe, R"(["window","workspace"])",
                                             callDeadline())
                              : std::nullopt;
    const auto answer = reply ? objectOf(*reply) : std::nullopt;
    if (!answer || !answer->value("success").toBool()) {
        return false;
    }
    watch_ = std::make_shared<Watch>();
    watch_->activated = std::move(activated);
    watch_->events = std::move(events);
    // The thread holds its own reference to the Watch. It uses the executor by reference, so the
    // executor must outlive the thread.
    watcher_ = std::thread([watch = watch_, &executor = executor_] {
        // Only this thread reads; shutdown() from stopWatching() ends the wait.
        while (auto event = watch->events->receive(std::nullopt)) {
            const auto body = objectOf(event->payload);
            if (!body || body->value("change").toString() != "focus") {
                continue;
            }
            // A workspace taking the focus has no window of its own: one that it holds
            // comes as a window event after it.
            const auto pid = event->type == SwayIpc::windowEvent
                                 ? pidOf(body->value("container").toObject())
                                 : std::nullopt;
            // The weak pointer keeps a queued task from prolonging the life of the Watch. The
            // handler is copied under the lock and called after it is released, so it can call
            // watchActivation(), which takes the same mutex.
            executor.postToMain([weak = std::weak_ptr<Watch>(watch), pid] {
                std::function<void(std::optional<Pid>)> handler;
                if (const auto held = weak.lock()) {
                    std::lock_guard lock(held->mutex);
                    handler = held->activated;
                }
                if (handler) {
                    handler(pid);
                }
            });
        }
    });
    return true;
}

void SwayCompositor::stopWatching() {
    if (!watch_) {
        return;
    }
    {
        std::lock_guard lock(watch_->mutex);
        watch_->activated = nullptr;
    }
    watch_->events->shutdown();
    // The shutdown must come first, as the watcher waits without a deadline. The join is needed
    // even if its loop has already ended: destroying or reassigning a joinable std::thread
    // terminates the program.
    watcher_.join();
    watch_.reset();
}

} // namespace veltaro
