/*
 * Copies a band of a monitor from the X root window into an RGBA image of the requested size. A
 * capture finds the root's channel layout and the monitor, turns the band into root pixels, and
 * looks for windows of this process over it. If there are none, one grab is enough; otherwise the
 * hider takes them away, the code waits until they are no longer viewable, and grabs are repeated
 * until the picture settles. The connection is opened on first use and replaced once broken, under
 * the mutex that both public calls hold.
 */
#include "platform/x11/x11_screen_capture.h"

#include "platform/common/hidden_own_windows.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/x11_monitors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace veltaro {

namespace {

using namespace std::chrono_literals;

// How long this process's windows may take to leave the screen, and how long the windows
// they uncover may take to repaint: the grab is taken once three in a row agree.
constexpr auto kHideTimeout = 1s;
constexpr auto kRepaintTimeout = 600ms;
constexpr auto kRepaintInterval = 15ms;
// The first grab counts as one, so a still screen takes three grabs and two pauses, at least 30
// ms.
constexpr int kAgreeingGrabs = 3;

// Right shifts that bring each colour of a pixel down to the lowest byte.
struct ChannelShifts {
    int red = 16;
    int green = 8;
    int blue = 0;
};

// Counts the zero bits below the mask: 0xff0000 gives 16, 0xff00 gives 8 and 0xff gives 0. The
// test for zero keeps an empty mask from looping forever.
int shiftOf(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Looks up the root's visual among the depths the screen allows. Only eight bits per channel at
// depth 24 or 32 is accepted, because grab() cuts each shifted pixel to one byte.
Result<ChannelShifts> rootChannels(const xcb_screen_t& screen) {
    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem;
         xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            const xcb_visualtype_t& type = *visual.data;
            if (type.visual_id == screen.root_visual && type.bits_per_rgb_value == 8 &&
                (depth.data->depth == 24 || depth.data->depth == 32)) {
                return ChannelShifts{shiftOf(type.red_mask), shiftOf(type.green_mask),
                                     shiftOf(type.blue_mask)};
            }
        }
    }
    return PlatformError{"The screen's colour format is not 24-bit true colour"};
}

// Reads the area in one request. It must lie within the root window, or the server answers with an
// error; the casts also narrow it to the protocol's 16-bit fields.
Result<Image> grab(xcb_connection_t* connection, const xcb_screen_t& screen,
                   const MonitorArea& area, const ChannelShifts& channels) {
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                                          static_cast<std::int16_t>(area.x),
                                          static_cast<std::int16_t>(area.y),
                                          static_cast<std::uint16_t>(area.width),
                                          static_cast<std::uint16_t>(area.height), ~0u),
                            &error),
        &std::free);
    if (!reply) {
        // With neither a reply nor an error the connection itself has failed, and the code shown
        // is 0. The error is the caller's to free, after its code has been read.
        const int code = error ? error->error_code : 0;
        std::free(error);
        return PlatformError{"The X server refused the screen grab (error " + std::to_string(code) +
                             ")"};
    }
    const std::size_t pixels = static_cast<std::size_t>(area.width) * area.height;
    // A server may pack depth 24 into three bytes a pixel. An area of 100 by 10 would then bring
    // 3000 bytes instead of 4000, and the loop below would read past the end.
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < pixels * 4) {
        return PlatformError{"The screen grab is not 32 bits per pixel"};
    }
    const auto* source = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    Image image{area.width, area.height, std::vector<std::uint8_t>(pixels * 4)};
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t pixel = source[i];
        // With shifts 16, 8 and 0, the pixel 0x00336699 becomes 0x33, 0x66, 0x99; the cast drops
        // the bits above each channel.
        image.rgba[i * 4] = static_cast<std::uint8_t>(pixel >> channels.red);
        image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> channels.green);
        image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel >> channels.blue);
        // The pixel's fourth byte is ignored, and the image is made opaque.
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

// Grabs until the uncovered windows have repainted: kAgreeingGrabs equal grabs in a row,
// or the last one when the screen keeps changing (a video, a blinking caret).
Result<Image> settledGrab(xcb_connection_t* connection, const xcb_screen_t& screen,
                          const MonitorArea& area, const ChannelShifts& channels) {
    const auto deadline = std::chrono::steady_clock::now() + kRepaintTimeout;
    auto last = grab(connection, screen, area, channels);
    for (int agreeing = 1;
         last && agreeing < kAgreeingGrabs && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(kRepaintInterval);
        auto next = grab(connection, screen, area, channels);
        // A grab that differs is itself the first of a new run: the sequence A, B, B, B ends at
        // the fourth grab. A failed grab becomes `last`, which ends the loop and returns the
        // error.
        agreeing = next && next.value().rgba == last.value().rgba ? agreeing + 1 : 1;
        last = std::move(next);
    }
    return last;
}

// Nearest-neighbour scaling; the grab already has the requested size unless the caller asks
// for another density than the display's.
Image resized(const Image& image, int width, int height) {
    if (image.width == width && image.height == height) {
        return image;
    }
    Image result{width, height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        // The product is taken in 64 bits so that it cannot overflow, and rounding down keeps the
        // index below the source height. Scaling 2 rows to 4 reads rows 0, 0, 1, 1.
        const int sy = static_cast<int>(static_cast<std::int64_t>(y) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<std::int64_t>(x) * image.width / width);
            const auto from = (static_cast<std::size_t>(sy) * image.width + sx) * 4;
            const auto to = (static_cast<std::size_t>(y) * width + x) * 4;
            std::copy_n(&image.rgba[from], 4, &result.rgba[to]);
        }
    }
    return result;
}

// The source rectangle in device pixels of the root window, cut to the monitor.
MonitorArea pixelArea(const MonitorArea& monitor, Rect source, double scale) {
    // Edges are rounded, not the width, so bands that adjoin in points adjoin in pixels. At scale
    // 1.5, the edges 10 and 21 become 15 and 32, a width of 17.
    const auto pixel = [&](double points) {
        return static_cast<std::int32_t>(std::lround(points * scale));
    };
    // The source is relative to the monitor, so it is cut to the monitor's size first and moved to
    // its origin afterwards.
    const std::int32_t left = std::max(0, pixel(source.minX()));
    const std::int32_t top = std::max(0, pixel(source.minY()));
    const std::int32_t right = std::min(monitor.width, pixel(source.maxX()));
    const std::int32_t bottom = std::min(monitor.height, pixel(source.maxY()));
    // A band beyond the monitor has its right edge before its left. The size becomes 0 instead of
    // negative, which capture() tests for.
    return {monitor.x + left, monitor.y + top, std::max(0, right - left),
            std::max(0, bottom - top)};
}

} // namespace

X11ScreenCapture::X11ScreenCapture(double scale, OwnWindowsHider hider)
    : scale_(scale), hider_(std::move(hider)) {}

X11ScreenCapture::~X11ScreenCapture() {
    if (connection_) {
        xcb_disconnect(connection_);
    }
}

// The caller must hold mutex_, as this may replace connection_. The returned screen lies in the
// connection's setup data and is valid only until that connection is closed.
Result<const xcb_screen_t*> X11ScreenCapture::screen() {
    // A connection the server closed stays broken; a new one is tried on the next call.
    if (connection_ && xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
    int number = 0;
    if (!connection_) {
        xcb_connection_t* connection = xcb_connect(nullptr, &number);
        if (xcb_connection_has_error(connection)) {
            // XCB returns an object even for a failed connection, and it has to be released all
            // the same. The member stays null, so the next call tries again.
            xcb_disconnect(connection);
            return PlatformError{"Cannot connect to the X server to capture the screen"};
        }
        connection_ = connection;
        screenNumber_ = number;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Roots are listed from screen 0, so stepping screenNumber_ times reaches the screen that the
    // display name selected.
    for (int i = 0; i < screenNumber_ && it.rem; ++i) {
        xcb_screen_next(&it);
    }
    if (!it.rem) {
        return PlatformError{"The X server has no screen " + std::to_string(screenNumber_)};
    }
    return it.data;
}

Result<std::vector<DisplayID>> X11ScreenCapture::shareableDisplays() {
    const std::lock_guard lock(mutex_);
    auto screen = this->screen();
    if (!screen) {
        return screen.error();
    }
    std::vector<DisplayID> displays;
    for (const Monitor& monitor : monitors(connection_, *screen.value())) {
        displays.push_back(monitor.displayID);
    }
    return displays;
}

Result<Image> X11ScreenCapture::capture(DisplayID display, Rect source, int widthPixels,
                                        int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0 || source.width <= 0 || source.height <= 0) {
        return PlatformError{"The screen band to capture is empty"};
    }
    const std::lock_guard lock(mutex_);
    auto screen = this->screen();
    if (!screen) {
        return screen.error();
    }
    const xcb_screen_t& root = *screen.value();
    const auto channels = rootChannels(root);
    if (!channels) {
        return channels.error();
    }
    const std::vector<Monitor> displays = monitors(connection_, root);
    const auto monitor = std::find_if(displays.begin(), displays.end(),
                                      [&](const Monitor& m) { return m.displayID == display; });
    if (monitor == displays.end()) {
        return PlatformError{"No display " + std::to_string(display) + " to capture"};
    }
    const MonitorArea area = pixelArea(monitor->area, source, scale_);
    if (area.width == 0 || area.height == 0) {
        return PlatformError{"The screen band lies outside its display"};
    }

    const std::vector<xcb_window_t> own = viewableWindowsOf(getpid(), connection_, root.root, area);
    // With none of its own windows in the way, nothing has to be hidden or waited for.
    if (own.empty()) {
        auto image = grab(connection_, root, area, channels.value());
        return image ? Result<Image>(resized(image.value(), widthPixels, heightPixels)) : image;
    }
    // Failing is preferred to returning a picture of this process's own windows.
    if (!hider_.hide) {
        return PlatformError{"A window of Veltaro covers the screen band"};
    }
    // Stays in scope until the function returns, and so past the last grab.
    const HiddenOwnWindows hidden(hider_);
    const std::vector<NativeWindow> leaving = withTopLevels(connection_, hidden.windows());
    const auto deadline = std::chrono::steady_clock::now() + kHideTimeout;
    // The server takes windows off the screen in its own time, so their state is polled every 5
    // ms. Without this wait a grab could still contain them.
    while (anyViewable(connection_, leaving)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return PlatformError{"The windows of Veltaro did not leave the screen band in time"};
        }
        std::this_thread::sleep_for(5ms);
    }
    auto image = settledGrab(connection_, root, area, channels.value());
    return image ? Result<Image>(resized(image.value(), widthPixels, heightPixels)) : image;
}

} // namespace veltaro
