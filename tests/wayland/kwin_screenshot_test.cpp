// Screen reads from KWin's own screenshots, which a desktop entry grants to a program: the
// band comes without the pointer, which the Screenshot portal draws over the text pointed at,
// and without the windows Veltaro hides for it.
#include "platform/wayland/wayland_screen_capture.h"
#include "support/citation_window.h"
#include "support/fake_input.h"
#include "support/kwin_screenshot_grant.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

// Whether every pixel of the square is near white.
bool blank(const Image& image, int left, int top, int size) {
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) {
                return false;
            }
        }
    }
    return true;
}

TEST(KWinScreenshots, TheBandComesWithoutThePointerNorTheProcesssOwnWindows) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    test::qtApplication();
    test::grantKWinScreenshots();
    const auto citation = test::nativeCitationWindow("Quran 2:255");
    // KWin centres the window: the pointer rests on its white background, below the text.
    const Point pointer{640, 480};
    test::FakeInput().moveTo(pointer.x, pointer.y);
    test::waitUntil([] { return false; }, 200ms);

    const Rect band{pointer.x - 390, pointer.y - 130, 780, 260};
    // A window of this process over the band's corner, hidden as Veltaro hides its popup.
    QWidget own;
    own.setStyleSheet("background: red");
    own.setGeometry(int(band.x), int(band.y), 150, 80);
    own.show();
    test::waitUntil([] { return false; }, 300ms);
    const auto onMain = [&](bool visible) {
        QMetaObject::invokeMethod(
            qApp, [&] { own.setVisible(visible); }, Qt::BlockingQueuedConnection);
    };
    const OwnWindowsHider hider{[&]() -> std::vector<NativeWindow> {
                                    onMain(false);
                                    return {own.winId()};
                                },
                                [&] { onMain(true); }};

    const auto pictures = std::filesystem::path(getenv("HOME")) / "Pictures";
    WaylandScreenCapture capture(
        std::make_shared<ScreenshotPortal>(std::make_shared<DesktopPortal>()), qtDisplayPlacements,
        hider);
    const DisplayID display = qtDisplayPlacements().front().displayID;
    const auto image =
        test::onBackgroundThread([&] { return capture.capture(display, band, 780, 260); });
    ASSERT_TRUE(image.ok()) << image.error().message;
    // The arrow would lie below and right of its tip, at the band's centre.
    EXPECT_TRUE(blank(image.value(), 390, 130, 16));
    EXPECT_FALSE(blank(image.value(), 0, 0, 260)); // the desktop beside the window
    const auto* corner = &image.value().rgba[(40 * 780 + 40) * 4];
    EXPECT_FALSE(corner[0] > 200 && corner[1] < 60 && corner[2] < 60) << "Veltaro's own window";
    EXPECT_TRUE(std::filesystem::is_empty(pictures));
}

} // namespace
} // namespace veltaro
