/*
 * Learns the pointer position and the active window from KWin by having it run small scripts. The
 * scripts are written to a folder, loaded over D-Bus, and answer by calling back to this
 * connection, where a message filter passes their calls to a shared inbox. A snapshot script is
 * loaded, run and unloaded for each fresh answer, while the caller waits on the inbox's counter.
 * The activation script stays loaded while watching, and its reports are posted to the main
 * thread. The filter must be in place before a script runs, or its answer would be missed.
 */
#include "platform/wayland/kwin_compositor.h"

#include "platform/common/dbus_calls.h"

#include <QByteArray>
#include <QSaveFile>
#include <condition_variable>
#include <cstdio>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr const char* kwinName = "org.kde.KWin";
constexpr const char* callbackPath = "/org/veltaro/Veltaro/KWin";
constexpr const char* callbackInterface = "org.veltaro.Veltaro.KWin";
// The names the scripts are loaded under. Unloading goes by name alone, so a later process can
// remove what an earlier one left.
constexpr const char* snapshotPlugin = "org.veltaro.Veltaro.snapshot";
constexpr const char* activationPlugin = "org.veltaro.Veltaro.activation";
constexpr auto callTimeout = 500ms;
// Counted from the moment the script has been started, apart from the time its loading takes.
constexpr auto answerTimeout = 300ms;
// A snapshot this recent still stands for now: the questions of one lookup come together.
constexpr auto snapshotLifetime = 300ms;

// KWin 5 and 6 name the active window and its signal differently.
constexpr const char* activeWindowJs =
    "(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient)";

// `callback` holds the first three arguments of callDBus, quoted already. The order of the rest is
// a contract with Inbox::receive, which reads by index: 0 and 1 pointer, 2 pid, 3 geometry, 4 and
// 5 class. Without an active window it sends 0, an empty list and empty strings, which all become
// "none" there.
std::string snapshotJs(const std::string& callback) {
    return "(function () {\n"
           "    var w = " + std::string(activeWindowJs) + ";\n"
           "    var g = w ? w.bufferGeometry : null;\n"
           "    var p = workspace.cursorPos;\n"
           "    callDBus(" + callback + ", \"snapshot\", p.x, p.y, w ? w.pid : 0,\n"
           "             g ? [g.x, g.y, g.width, g.height] : [],\n"
           "             w ? String(w.resourceName) : \"\", w ? String(w.resourceClass) : \"\");\n"
           "})();\n";
}

// Unlike the snapshot, this script does its work after it has run: the connected function reports
// each activation for as long as the script stays loaded. A pid of 0 stands for no window.
std::string activationJs(const std::string& callback) {
    return "(function () {\n"
           "    var activated = workspace.windowActivated !== undefined ? "
           "workspace.windowActivated : workspace.clientActivated;\n"
           "    activated.connect(function (w) {\n"
           "        callDBus(" + callback + ", \"activated\", w ? w.pid : 0);\n"
           "    });\n"
           "})();\n";
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a half-written script
// never appears under `path`. commit() also fails after a failed write, which is why write()'s
// result is not looked at.
bool writeScript(const std::string& path, const std::string& text) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

// A number of a script's answer, which QJSValue hands to D-Bus as an integer or a double,
// sometimes in a variant.
std::optional<double> numberOf(GVariant* value) {
    // Takes a reference of its own, so that `held` can release whatever it holds, whether the
    // caller's value or one unwrapped below.
    VariantPtr held(g_variant_ref(value));
    while (g_variant_is_of_type(held.get(), G_VARIANT_TYPE_VARIANT)) {
        held = VariantPtr(g_variant_get_variant(held.get()));
    }
    GVariant* v = held.get();
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
        return g_variant_get_int32(v);
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32))
        return g_variant_get_uint32(v);
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT64))
        return static_cast<double>(g_variant_get_int64(v));
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT64))
        return static_cast<double>(g_variant_get_uint64(v));
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE))
        return g_variant_get_double(v);
    return std::nullopt;
}

std::optional<double> childNumber(GVariant* tuple, gsize index) {
    // Asking GLib for a child past the end is a programming error, and the message's shape is the
    // sender's choice, so the index is checked first.
    if (index >= g_variant_n_children(tuple))
        return std::nullopt;
    VariantPtr child(g_variant_get_child_value(tuple, index));
    return numberOf(child.get());
}

// The scripts send 0 when there is no window, so zero and below mean none.
std::optional<Pid> pidOf(std::optional<double> value) {
    if (!value || *value <= 0)
        return std::nullopt;
    return static_cast<Pid>(*value);
}

// Gives an empty string for a missing child or one of another type; windowClassOf relies on this
// to treat both alike.
std::string stringOf(GVariant* tuple, gsize index) {
    if (index >= g_variant_n_children(tuple))
        return {};
    VariantPtr value(g_variant_get_child_value(tuple, index));
    while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
        value = VariantPtr(g_variant_get_variant(value.get()));
    return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)
               ? g_variant_get_string(value.get(), nullptr)
               : std::string();
}

// X11's WM_CLASS for Xwayland windows; the app_id of Wayland ones, in both parts.
std::optional<WindowClass> windowClassOf(GVariant* tuple, gsize index) {
    // Takes two neighbouring children, 4 and 5 in a snapshot. One empty part is kept; only two
    // empty ones mean no class.
    WindowClass found{stringOf(tuple, index), stringOf(tuple, index + 1)};
    if (found.instance.empty() && found.name.empty())
        return std::nullopt;
    return found;
}

std::optional<Rect> rectOf(GVariant* tuple, gsize index) {
    if (index >= g_variant_n_children(tuple))
        return std::nullopt;
    VariantPtr list(g_variant_get_child_value(tuple, index));
    // The script sends [] when there is no geometry, so any count but four means no rectangle. One
    // part that is not a number drops the whole of it.
    if (!g_variant_is_container(list.get()) || g_variant_n_children(list.get()) != 4)
        return std::nullopt;
    double parts[4];
    for (gsize i = 0; i < 4; ++i) {
        const auto part = childNumber(list.get(), i);
        if (!part)
            return std::nullopt;
        parts[i] = *part;
    }
    return Rect{parts[0], parts[1], parts[2], parts[3]};
}

} // namespace

// What KWin's scripts answer, shared with the connection's filter, which runs in GDBus's
// worker thread.
struct KWinCompositor::Inbox {
    // Held by reference, so the executor must outlive the inbox.
    Executor& executor;
    const std::string kwinOwner; // the unique name of KWin's connection
    std::mutex mutex;
    std::condition_variable answered;
    // Lets a waiting caller tell a new answer from the one already here; 0 means that none has
    // come yet.
    std::uint64_t snapshots = 0; // counts the answers
    std::optional<Point> pointer;
    std::optional<FocusedWindow> window;
    std::chrono::steady_clock::time_point takenAt;
    std::function<void(std::optional<Pid>)> activated;

    Inbox(Executor& e, std::string owner) : executor(e), kwinOwner(std::move(owner)) {}

    // `self` is the shared pointer to this same inbox, needed to make the weak one that the posted
    // task carries.
    void receive(GDBusMessage* message, const std::shared_ptr<Inbox>& self) {
        GVariant* body = g_dbus_message_get_body(message);
        if (body == nullptr || !g_variant_is_of_type(body, G_VARIANT_TYPE_TUPLE))
            return;
        const std::string member = g_dbus_message_get_member(message);
        if (member == "snapshot") {
            const auto x = childNumber(body, 0);
            const auto y = childNumber(body, 1);
            std::lock_guard lock(mutex);
            pointer = x && y ? std::optional<Point>(Point{*x, *y}) : std::nullopt;
            // Set even when no window is active, then with all its parts empty. An empty optional
            // in `window` therefore means that no snapshot has come, not that nothing has the
            // focus.
            window = FocusedWindow{pidOf(childNumber(body, 2)), rectOf(body, 3),
                                   windowClassOf(body, 4)};
            takenAt = std::chrono::steady_clock::now();
            ++snapshots;
            answered.notify_all();
        } else if (member == "activated") {
            const auto pid = pidOf(childNumber(body, 0));
            // The handler belongs on the main thread, not on this worker. The task holds the inbox
            // weakly, so it does nothing if the inbox is gone when its turn comes.
            executor.postToMain([weak = std::weak_ptr<Inbox>(self), pid] {
                const auto inbox = weak.lock();
                if (!inbox)
                    return;
                std::function<void(std::optional<Pid>)> handler;
                {
                    // The handler is looked up when the task runs, so one cleared in the meantime
                    // is not called. It is copied and called without the lock, because it may call
                    // back into methods that take this mutex.
                    std::lock_guard lock(inbox->mutex);
                    handler = inbox->activated;
                }
                if (handler)
                    handler(pid);
            });
        }
    }
};

namespace {

GDBusMessage* filterCallbacks(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                              gpointer data) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_interface(message), callbackInterface) != 0 ||
        g_strcmp0(g_dbus_message_get_path(message), callbackPath) != 0) {
        // Handing the message back lets GDBus go on with it as usual.
        return message;
    }
    const auto& inbox = *static_cast<std::shared_ptr<KWinCompositor::Inbox>*>(data);
    // Anyone on the bus may call this connection: only KWin is believed.
    if (g_strcmp0(g_dbus_message_get_sender(message), inbox->kwinOwner.c_str()) == 0) {
        inbox->receive(message, inbox);
        GDBusMessage* reply = g_dbus_message_new_method_reply(message);
        g_dbus_connection_send_message(connection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                       nullptr);
        g_object_unref(reply);
    }
    // Returning null tells GDBus that the message is dealt with. The filter owns it in that case
    // and has to release it.
    g_object_unref(message);
    return nullptr;
}

} // namespace

std::unique_ptr<KWinCompositor> KWinCompositor::connect(const std::string& folder,
                                                        Executor& executor) {
    // One deadline covers connecting and both calls, so that a missing or silent KWin costs 500 ms
    // in total, not for each step.
    const auto deadline = std::chrono::steady_clock::now() + callTimeout;
    auto connection = connectToSessionBus(deadline);
    if (!connection || folder.empty())
        return nullptr;
    // Messages carry their sender's unique name, such as ":1.7", not the well-known one, so the
    // filter needs the owner's unique name to compare with.
    auto owner = callMethod(connection.value().get(), G_DBUS_CALL_FLAGS_NONE, "org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                            g_variant_new("(s)", kwinName), "(s)", deadline);
    if (!owner)
        return nullptr;
    // Only a KWin with scripting answers this.
    if (!callMethod(connection.value().get(), G_DBUS_CALL_FLAGS_NONE, kwinName, "/Scripting",
                    "org.kde.kwin.Scripting", "isScriptLoaded", g_variant_new("(s)", snapshotPlugin),
                    "(b)", deadline))
        return nullptr;
    const gchar* ownerName = nullptr;
    // `&s` only borrows the string from `owner`; the inbox makes its own copy.
    g_variant_get(owner.value().get(), "(&s)", &ownerName);
    auto inbox = std::make_shared<Inbox>(executor, ownerName);

    const std::string service = g_dbus_connection_get_unique_name(connection.value().get());
    // Becomes the text ":1.42", "/org/veltaro/Veltaro/KWin", "org.veltaro.Veltaro.KWin", quotes
    // included, ready to stand in a script's argument list.
    const std::string target =
        "\"" + service + "\", \"" + callbackPath + "\", \"" + callbackInterface + "\"";
    const std::string snapshotScript = folder + "/kwin-snapshot.js";
    const std::string activationScript = folder + "/kwin-activation.js";
    if (!writeScript(snapshotScript, snapshotJs(target)) ||
        !writeScript(activationScript, activationJs(target)))
        return nullptr;
    return std::unique_ptr<KWinCompositor>(new KWinCompositor(
        std::move(connection.value()), std::move(inbox), snapshotScript, activationScript));
}

KWinCompositor::KWinCompositor(ObjectPtr<GDBusConnection> connection, std::shared_ptr<Inbox> inbox,
                               std::string snapshotScript, std::string activationScript)
    : connection_(std::move(connection)), inbox_(std::move(inbox)),
      snapshotScript_(std::move(snapshotScript)), activationScript_(std::move(activationScript)) {
    // The filter gets a shared pointer of its own, freed by the destroy notify, so the inbox
    // remains valid for a callback still running in the worker thread.
    filter_ = g_dbus_connection_add_filter(
        connection_.get(), filterCallbacks, new std::shared_ptr<Inbox>(inbox_),
        [](gpointer data) { delete static_cast<std::shared_ptr<Inbox>*>(data); });
    // Scripts a Veltaro that ended without cleaning up left loaded.
    unload(snapshotPlugin);
    unload(activationPlugin);
}

// The activation script is unloaded first, while the connection is still in use; the files go
// last, when nothing here will load them again.
KWinCompositor::~KWinCompositor() {
    stopWatching();
    g_dbus_connection_remove_filter(connection_.get(), filter_);
    std::remove(snapshotScript_.c_str());
    std::remove(activationScript_.c_str());
}

// The outcome is dropped: callers also use this when the script may not be loaded at all.
void KWinCompositor::unload(const char* plugin) {
    callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NONE, kwinName, "/Scripting",
               "org.kde.kwin.Scripting", "unloadScript", g_variant_new("(s)", plugin), "(b)",
               std::chrono::steady_clock::now() + callTimeout);
}

// Both calls share one deadline. A false result does not say whether the script got loaded, so
// takeSnapshot unloads in either case.
bool KWinCompositor::loadAndRun(const std::string& path, const char* plugin) {
    const auto deadline = std::chrono::steady_clock::now() + callTimeout;
    auto loaded = callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NONE, kwinName, "/Scripting",
                             "org.kde.kwin.Scripting", "loadScript",
                             g_variant_new("(ss)", path.c_str(), plugin), "(i)", deadline);
    if (!loaded)
        return false;
    gint32 id = -1;
    g_variant_get(loaded.value().get(), "(i)", &id);
    if (id < 0)
        return false;
    // KWin 5 and 6 publish each loaded script under its number.
    return static_cast<bool>(callMethod(connection_.get(), G_DBUS_CALL_FLAGS_NONE, kwinName,
                                        "/" + std::to_string(id), "org.kde.kwin.Script", "run",
                                        nullptr, "()", deadline));
}

bool KWinCompositor::takeSnapshot() {
    // One snapshot at a time: they share a plugin name and a counter. This mutex is taken before
    // the inbox's, and the inbox's is not held during D-Bus calls, since the filter needs it to
    // deliver the answer.
    std::lock_guard serial(snapshotMutex_);
    std::uint64_t before;
    {
        std::lock_guard lock(inbox_->mutex);
        // Read before the script starts; read afterwards, it could already include the answer and
        // the wait would time out.
        before = inbox_->snapshots;
    }
    bool answered = false;
    if (loadAndRun(snapshotScript_, snapshotPlugin)) {
        std::unique_lock lock(inbox_->mutex);
        // The condition is tested before sleeping, so an answer that came before the wait began is
        // not missed.
        answered = inbox_->answered.wait_for(lock, answerTimeout,
                                             [&] { return inbox_->snapshots != before; });
    }
    // Done on failure too, so that the name is free for the next snapshot.
    unload(snapshotPlugin);
    return answered;
}

// Takes a fresh snapshot each time, whatever the age of the last one. This renews the window as
// well, so a focusedWindow() 100 ms later is answered from it without another script.
std::optional<Point> KWinCompositor::pointer() {
    if (!takeSnapshot())
        return std::nullopt;
    std::lock_guard lock(inbox_->mutex);
    return inbox_->pointer;
}

std::optional<FocusedWindow> KWinCompositor::focusedWindow() {
    {
        std::lock_guard lock(inbox_->mutex);
        // A window taken 299 ms ago is reused, one taken 300 ms ago is not. The count is checked
        // because `takenAt` means nothing before the first answer.
        if (inbox_->snapshots > 0 &&
            std::chrono::steady_clock::now() - inbox_->takenAt < snapshotLifetime)
            return inbox_->window;
    }
    if (!takeSnapshot())
        return std::nullopt;
    return lastFocusedWindow();
}

// Runs no script and does not wait for KWin, so what it gives may be of any age, or none before
// the first snapshot.
std::optional<FocusedWindow> KWinCompositor::lastFocusedWindow() {
    std::lock_guard lock(inbox_->mutex);
    return inbox_->window;
}

bool KWinCompositor::watchActivation(std::function<void(std::optional<Pid>)> activated) {
    {
        std::lock_guard lock(inbox_->mutex);
        // Stored before the script starts, so that the first activation finds its handler. While
        // already watching, a further call just replaces the handler; after a failed load, it
        // tries again.
        inbox_->activated = std::move(activated);
    }
    if (!watching_)
        watching_ = loadAndRun(activationScript_, activationPlugin);
    return watching_;
}

void KWinCompositor::stopWatching() {
    {
        std::lock_guard lock(inbox_->mutex);
        // Cleared before the unload, so activations already posted to the main thread find no
        // handler.
        inbox_->activated = nullptr;
    }
    if (watching_) {
        unload(activationPlugin);
        watching_ = false;
    }
}

} // namespace veltaro
