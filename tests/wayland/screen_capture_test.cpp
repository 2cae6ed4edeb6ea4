// Screen reading on Wayland: the Screenshot portal's image of the whole desktop, cut to the
// band, with this process's windows hidden for it and the portal's file removed at once.
#include "platform/common/tesseract_recognizer.h"
#include "platform/wayland/wayland_permissions.h"
#include "platform/wayland/wayland_screen_capture.h"
#include "support/citation_window.h"
#include "support/fake_input.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

QColor pixel(const Image& image, int x, int y) {
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return QColor(p[0], p[1], p[2]);
}

// A desktop of two displays side by side, the second one lower: each display in its colour.
struct TwoDisplays {
    std::vector<DisplayPlacement> displays = {{1, {0, 100, 1000, 600}}, {2, {1000, 0, 800, 800}}};
    QImage desktop(double density) const {
        QImage image(int(1800 * density), int(800 * density), QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setPixelColor(0, 0, Qt::black);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double px = x / density, py = y / density;
                if (px >= 1000) {
                    image.setPixelColor(x, y, Qt::blue);
                } else if (py >= 100 && py < 700) {
                    image.setPixelColor(x, y, py < 110 ? Qt::green : Qt::red);
                }
            }
        }
        return image;
    }
};

TEST(DesktopBand, CutsTheBandOfOneDisplayAtTheImagesDensity) {
    const TwoDisplays layout;
    for (const double density : {1.0, 2.0}) {
        SCOPED_TRACE(density);
        const QImage desktop = layout.desktop(density);
        // The first display's top rows are green: the band starts at its own top.
        auto band = desktopBand(desktop, layout.displays, 1, {0, 0, 780, 260}, int(780 * density),
                                int(260 * density));
        ASSERT_TRUE(band.ok()) << band.error().message;
        EXPECT_EQ(band.value().width, int(780 * density));
        EXPECT_EQ(pixel(band.value(), 5, 5), QColor(Qt::green));
        EXPECT_EQ(pixel(band.value(), 5, int(50 * density)), QColor(Qt::red));
        // The second display is wholly blue, wherever it lies on the desktop.
        band = desktopBand(desktop, layout.displays, 2, {10, 500, 780, 260}, 390, 130);
        ASSERT_TRUE(band.ok()) << band.error().message;
        EXPECT_EQ(band.value().width, 390);
        EXPECT_EQ(pixel(band.value(), 0, 0), QColor(Qt::blue));
        EXPECT_EQ(pixel(band.value(), 389, 129), QColor(Qt::blue));
    }
}

TEST(DesktopBand, RefusesWhatItCannotCut) {
    const TwoDisplays layout;
    const QImage desktop = layout.desktop(1);
    EXPECT_FALSE(desktopBand(desktop, layout.displays, 3, {0, 0, 780, 260}, 780, 260).ok());
    EXPECT_FALSE(desktopBand(desktop, layout.displays, 1, {2000, 0, 780, 260}, 780, 260).ok());
    EXPECT_FALSE(desktopBand(desktop, layout.displays, 1, {0, 0, 780, 260}, 0, 260).ok());
    // An image of one display only is not the desktop the displays describe.
    EXPECT_FALSE(
        desktopBand(desktop.copy(0, 0, 1000, 800), layout.displays, 1, {0, 0, 780, 260}, 780, 260)
            .ok());
}

class WaylandScreenCaptureTest : public testing::Test {
  protected:
    // The popup is an Xwayland window, as in Veltaro.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "xcb", 1); }

    // Hides and shows the test's own window on the main thread, as Veltaro's hider does.
    OwnWindowsHider hider() {
        const auto onMain = [this](bool visible) {
            QMetaObject::invokeMethod(
                &app, [this, visible] { own.setVisible(visible); }, Qt::BlockingQueuedConnection);
        };
        return {[onMain]() -> std::vector<NativeWindow> {
                    onMain(false);
                    return {};
                },
                [onMain] { onMain(true); }};
    }

    std::filesystem::path pictures() const {
        return std::filesystem::path(getenv("HOME")) / "Pictures";
    }

    QApplication& app = test::qtApplication();
    QWidget own;
    std::shared_ptr<DesktopPortal> desktopPortal = std::make_shared<DesktopPortal>();
    std::shared_ptr<ScreenshotPortal> portal = std::make_shared<ScreenshotPortal>(desktopPortal);
    WaylandScreenCapture capture{portal, qtDisplayPlacements, hider()};
};

TEST_F(WaylandScreenCaptureTest, ReadsANativeWindowWithoutItsOwnWindows) {
    // The citation in a native Wayland window, which KWin centres, the pointer on it as a
    // user points, and a red window of this process over a corner of the band around it.
    const auto citation = test::nativeCitationWindow("Quran 2:255");
    const Point pointer{700, 418};
    test::FakeInput().moveTo(pointer.x, pointer.y);
    const Rect band{pointer.x - 390, pointer.y - 130, 780, 260};
    own.setStyleSheet("background: red");
    own.setGeometry(int(band.x), int(band.y), 150, 80);
    own.show();
    ASSERT_TRUE(test::waitUntil([&] { return own.isVisible(); }));
    test::waitUntil([] { return false; }, 300ms); // mapped and drawn

    // Started as Veltaro's launch starts it, with time to start on a busy machine.
    desktopPortal->version("org.freedesktop.portal.Screenshot",
                           std::chrono::steady_clock::now() + 20s);
    WaylandPermissions permissions(portal);
    EXPECT_TRUE(permissions.screenCaptureAllowed());
    const auto displays = capture.shareableDisplays();
    ASSERT_TRUE(displays.ok()) << displays.error().message;
    ASSERT_EQ(displays.value().size(), 1u);
    const auto image = test::onBackgroundThread(
        [&] { return capture.capture(displays.value().front(), band, 780, 260); });
    ASSERT_TRUE(image.ok()) << image.error().message;

    EXPECT_NE(pixel(image.value(), 40, 40), QColor(Qt::red));
    EXPECT_TRUE(own.isVisible());
    EXPECT_TRUE(std::filesystem::is_empty(pictures()));
    TesseractRecognizer recognizer;
    const auto lines = recognizer.recognize(image.value(), {});
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    std::string read;
    for (const auto& line : lines.value()) {
        read += (line.best ? line.best->text : "") + "\n";
    }
    EXPECT_NE(read.find("Quran 2:255"), std::string::npos) << read;
}

} // namespace
} // namespace veltaro
