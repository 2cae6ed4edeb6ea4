/*
 * Asks KWin over D-Bus for an image of one desktop area and returns it as a QImage that owns its
 * pixels. area() takes the session-bus connection from connection(), hands KWin the writing end of
 * a pipe with the call, checks the size and format in the reply and then reads the pixels from the
 * pipe. The connection is kept between calls and shared under the mutex. A refusal that counts as
 * lasting sets unavailable_, and from then on area() fails before it touches the bus.
 */
#include "platform/wayland/kwin_screenshot.h"

#include "platform/wayland/pipe_reading.h"
#include "platform/wayland/unique_fd.h"

#include <cmath>
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <string>
#include <unistd.h>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

constexpr auto connectWait = 500ms;
constexpr auto captureWait = 2s;
// 256 MiB, which at 4 bytes a pixel is room for 8192 x 8192 pixels.
constexpr std::size_t imageLimit = 256 * 1024 * 1024;

// Missing entries and entries of another type both come back as -1, which the caller's range
// checks reject. An unsigned value above 2147483647 turns negative in the cast and fails there
// too.
std::int32_t numberOf(GVariant* results, const char* key) {
    GVariant* value = g_variant_lookup_value(results, key, nullptr);
    if (value == nullptr) {
        return -1;
    }
    const VariantPtr owned(value);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        return static_cast<std::int32_t>(g_variant_get_uint32(value));
    }
    return g_variant_is_of_type(value, G_VARIANT_TYPE_INT32) ? g_variant_get_int32(value) : -1;
}

// The answers of a desktop without KWin's screenshots or of a KWin that refuses this program.
bool isLasting(const GError* error) {
    // The name is null for an error raised on this side, such as a timeout, so that error does not
    // count as lasting and the next call tries again.
    gchar* name = g_dbus_error_get_remote_error(error);
    const std::string remote = name != nullptr ? name : "";
    g_free(name);
    return remote == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           remote == "org.freedesktop.DBus.Error.UnknownObject" ||
           remote == "org.freedesktop.DBus.Error.UnknownMethod" ||
           remote == "org.kde.KWin.ScreenShot2.Error.NoAuthorized";
}

} // namespace

Result<GDBusConnection*> KWinScreenShot::connection() {
    std::lock_guard lock(mutex_);
    // A connection that the bus has closed is replaced at the next request.
    if (!connection_ || g_dbus_connection_is_closed(connection_.get())) {
        auto made = connectToSessionBus(std::chrono::steady_clock::now() + connectWait);
        if (!made) {
            return made.error();
        }
        connection_ = std::move(made.value());
    }
    return connection_.get();
}

Result<QImage> KWinScreenShot::area(const Rect& area) {
    if (unavailable_) {
        return PlatformError{"KWin gives this program no screenshots"};
    }
    const auto bus = connection();
    if (!bus) {
        return bus.error();
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return PlatformError{"no pipe for the screenshot"};
    }
    const UniqueFd readEnd(ends[0]);
    ObjectPtr<GUnixFDList> descriptors(g_unix_fd_list_new());
    // The list duplicates the descriptor, so this process holds two writing ends. Both must be
    // closed, this one here and the list's with the list, or the reading below would never see the
    // end of the image.
    const int index = g_unix_fd_list_append(descriptors.get(), ends[1], nullptr);
    ::close(ends[1]);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus.value(), "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureArea",
        g_variant_new("(iiuua{sv}h)", static_cast<gint32>(std::lround(area.x)),
                      static_cast<gint32>(std::lround(area.y)),
                      static_cast<guint32>(std::lround(area.width)),
                      static_cast<guint32>(std::lround(area.height)), &options, index),
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        static_cast<int>(std::chrono::milliseconds(captureWait).count()), descriptors.get(),
        nullptr, nullptr, &error);
    // Only KWin may hold the pipe's writing end now, so that its end is the image's end.
    descriptors.reset();
    const ErrorPtr failed(error);
    if (reply == nullptr) {
        // No KWin, or no grant: neither changes while Veltaro runs.
        if (isLasting(error)) {
            unavailable_ = true;
        }
        return PlatformError{"KWin took no screenshot: " + messageOf(error)};
    }
    const VariantPtr answer(reply);
    VariantPtr results(g_variant_get_child_value(reply, 0));
    const int width = numberOf(results.get(), "width");
    const int height = numberOf(results.get(), "height");
    const int stride = numberOf(results.get(), "stride");
    const int format = numberOf(results.get(), "format");
    if (width <= 0 || height <= 0 || stride < width * 4 || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats) {
        return PlatformError{"KWin's screenshot has no usable size or format"};
    }
    const auto data =
        readToEnd(readEnd.get(), std::chrono::steady_clock::now() + captureWait, imageLimit);
    // The cast comes first so that the product is computed as size_t and not as int. A 100 x 50
    // image with a stride of 400 needs 20000 bytes.
    if (!data || data->size() < static_cast<std::size_t>(stride) * height) {
        return PlatformError{"KWin's screenshot did not come whole"};
    }
    // This QImage only points into `data`, which ends with the function; copy() gives the result
    // pixels of its own.
    return QImage(data->data(), width, height, stride, static_cast<QImage::Format>(format)).copy();
}

} // namespace veltaro
