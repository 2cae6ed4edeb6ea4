// The first page preview brings the web engine and OpenGL into the process, and its own
// window into the popup's.

#include "panel_with_preview.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

// Whether an OpenGL driver (Mesa's DRI drivers, which bring LLVM) is mapped into this process.
bool openGLDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("_dri.so") != std::string::npos ||
            line.find("libGLX_mesa") != std::string::npos) {
            return true;
        }
    }
    return false;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : 0;
    std::free(reply);
    return result;
}

// The heights at which windows were mapped, as a second client on the root window sees them.
class MapWatch {
  public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_aux_sync();
    }
    ~MapWatch() { xcb_disconnect(connection_); }

    std::vector<int> mappedHeights() {
        xcb_aux_sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                heights_[configure->window] = configure->height;
            } else if (type == XCB_CREATE_NOTIFY) {
                const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
                heights_[create->window] = create->height;
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                mapped_.push_back(heights_[map->window]);
            }
            std::free(event);
        }
        return mapped_;
    }

  private:
    void xcb_aux_sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    std::map<xcb_window_t, int> heights_;
    std::vector<int> mapped_;
};

bool skipsTaskBar(const PopupPanel& panel) {
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    auto* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(panel.winId()),
                         atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    const auto* states = reply ? static_cast<xcb_atom_t*>(xcb_get_property_value(reply)) : nullptr;
    const int count = reply ? xcb_get_property_value_length(reply) / 4 : 0;
    const bool skips =
        std::count(states, states + count, atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")) == 1;
    std::free(reply);
    return skips;
}

QRgb screenPixel(const QPoint& at) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), 1, 1)
        .toImage()
        .pixel(0, 0);
}

// Whether the popup was on screen before its first result page: the start page of a typed
// lookup, or nothing (a selected citation).
class PanelPreviewTest : public ::testing::TestWithParam<bool>, public test::PanelWithPreview {};

// The first result page is rendered as the controller does (state, frame, shown if hidden,
// focus). It shows before the web engine and OpenGL are loaded; the preview then comes into
// the popup in a window of its own: the popup's window is neither made anew nor mapped again
// (a blink), and keeps the focus and its window states.
TEST_P(PanelPreviewTest, TheFirstPreviewComesAfterThePageIntoTheSameWindow) {
    const bool shownBefore = GetParam();
    if (shownBefore) {
        panel.setFrame({100, 100, 470, 246});
        panel.orderFrontRegardless();
        ASSERT_TRUE(test::waitUntil([&] {
            panel.makeKeyWindow();
            return panel.isKeyWindow();
        }));
    }
    const WId window = panel.winId();

    MapWatch maps;
    model.setState(popup::Results{{{Collection::quran, "2:255"}}});
    panel.setFrame({100, 100, 470, 540});
    if (!panel.isVisible()) {
        panel.orderFrontRegardless();
    }
    panel.makeKeyWindow();
    EXPECT_FALSE(webViews.isLoaded());
    EXPECT_FALSE(openGLDriverLoaded());

    DeferredWebView* preview = waitForEngineView();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->engineView()->isVisible());
    EXPECT_TRUE(openGLDriverLoaded());
    EXPECT_EQ(panel.winId(), window);
    EXPECT_EQ(panel.windowHandle()->surfaceType(), QSurface::RasterSurface);
    EXPECT_TRUE(test::waitUntil([&] { return panel.isKeyWindow(); }, 5s));
    EXPECT_TRUE(test::waitUntil([&] { return skipsTaskBar(panel); }));
    EXPECT_EQ(maps.mappedHeights(), shownBefore ? std::vector<int>{} : std::vector<int>{540});
}

INSTANTIATE_TEST_SUITE_P(, PanelPreviewTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ShownBefore" : "FirstShownWithIt";
                         });

// A screen grab takes the popup off the screen, and its preview with it, which has a window
// of its own; both come back afterwards.
class PanelPreviewGrabTest : public ::testing::Test, public test::PanelWithPreview {};

TEST_F(PanelPreviewGrabTest, ThePreviewLeavesTheScreenWithThePopupAndComesBack) {
    model.setState(popup::Results{{{Collection::quran, "2:255"}}});
    panel.setFrame({100, 100, 470, 540});
    panel.orderFrontRegardless();
    DeferredWebView* preview = waitForEngineView();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(load(*preview, "data:text/html,<body style='background:%23ff0000'></body>"));
    const QPoint middle = preview->mapToGlobal(preview->rect().center());
    const QRgb red = qRgb(0xFF, 0, 0);
    ASSERT_TRUE(test::waitUntil([&] { return screenPixel(middle) == red; }, 10s));

    ASSERT_TRUE(panel.suspend());
    EXPECT_TRUE(test::waitUntil([&] { return screenPixel(middle) != red; }));
    panel.resume();
    EXPECT_TRUE(test::waitUntil([&] { return screenPixel(middle) == red; }, 10s));
}

} // namespace
} // namespace veltaro
