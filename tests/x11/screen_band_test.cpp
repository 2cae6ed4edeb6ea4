/*
 * Captures a band of a live X screen on which another process shows citations and a window of this
 * process covers part of them. The capture runs on a worker thread and calls the hider, which hops
 * to the main thread to hide the popup and later to show it again. The grabbed pixels are compared
 * with the fixture and then read by Tesseract and parsed into references. These cases run with and
 * without a compositor; further tests cover scaling and the bands that are refused.
 */
#include "core/lookup_input.h"
#include "platform/common/qt_screens.h"
#include "platform/common/tesseract_recognizer.h"
#include "platform/x11/x11_screen_capture.h"
#include "support/child_process.h"
#include "support/compositor.h"
#include "support/qt_application.h"
#include "support/text_image.h"

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace veltaro {
namespace {

using namespace std::chrono_literals;

// The same size serves for the fixture, the band and the requested image, so a capture is not
// scaled and can be compared byte for byte.
constexpr int kWidth = 480;
constexpr int kHeight = 200;
const Rect kBand{0, 0, kWidth, kHeight};

// Text in which the parser finds no reference list gives an empty vector, so other lines on the
// screen add nothing to the result.
std::vector<std::string> citations(const std::string& text) {
    const Search search = LookupInput::parse(text, LookupSource::screen);
    std::vector<std::string> titles;
    if (search.referenceList()) {
        for (const Reference& reference : *search.referenceList()) {
            titles.push_back(reference.title());
        }
    }
    return titles;
}

// The display as the application's screen list names it: the capture must agree.
DisplayID screenDisplay() {
    // The Qt application has to exist before the screens are asked for.
    test::qtApplication();
    return QtScreens().screens().at(0).displayID.value();
}

// Runs the capture on a thread of its own, as the application does, while the main thread
// serves Qt (the hider hops to it).
Result<Image> captureInBackground(X11ScreenCapture& capture) {
    // Starts empty because the result is made on the worker.
    std::optional<Result<Image>> result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result.emplace(capture.capture(screenDisplay(), kBand, kWidth, kHeight));
        done = true;
    });
    // Joining at once would block the main thread, and a hider waiting for that thread would never
    // return.
    test::waitUntil([&] { return done.load(); }, 20s);
    // The join orders the worker's writes before the reads that follow, here and in the tests that
    // look at their counters afterwards.
    worker.join();
    return *result;
}

// Another application shows the citations (ImageMagick's viewer, which repaints on expose);
// one window of this process, playing the popup, covers two of them.
class ScreenBand : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            compositor = test::startCompositor();
        }
        // Needs XDG_RUNTIME_DIR in the environment.
        const std::string png = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/band.png";
        ASSERT_TRUE(test::savePng(fixture, png));
        viewer = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            "display", "-borderwidth", "0", "-geometry", "+0+0", "-immutable", png});
        // This capture has no hider, which works here since the popup is not shown yet. Equal
        // bytes prove that the viewer is up, at the origin, without a border and fully painted, so
        // a later difference comes from the popup or from hiding it.
        X11ScreenCapture plain;
        ASSERT_TRUE(test::waitUntil([&] {
            auto image = plain.capture(screenDisplay(), kBand, kWidth, kHeight);
            return image && image.value().rgba == fixture.rgba;
        }));
    }

    void showPopup() {
        // Bypassing the window manager keeps the popup exactly where setGeometry puts it, without
        // a frame.
        popup.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::Tool);
        popup.setStyleSheet("background: red");
        popup.setGeometry(10, 50, 300, 80);
        popup.show();
        // A capture without a hider fails as soon as it finds a window of this application in the
        // band, so its failure is the sign that the popup has reached the screen.
        ASSERT_TRUE(test::waitUntil(
            [&] { return !X11ScreenCapture().capture(screenDisplay(), kBand, kWidth, kHeight); }));
    }

    const Image fixture =
        test::textImage({"Quran 2:255", "Bukhari 1", "Sahih Muslim 1907", "البخاري ١"},
                        {"DejaVu Sans", 18, false}, kWidth, kHeight);
    // Members are built in this order and destroyed in reverse. The application has to come before
    // the popup, since a QWidget needs one, and the viewer goes before the compositor.
    QApplication& app = test::qtApplication();
    std::unique_ptr<test::ChildProcess> compositor;
    std::unique_ptr<test::ChildProcess> viewer;
    QWidget popup;
};

TEST_P(ScreenBand, GrabsTheBandWithoutThisApplicationsWindows) {
    showPopup();
    int hidden = 0, shown = 0;
    // Blocks the calling thread until the main thread has run the work. Called on the main thread
    // itself it would deadlock, which is why the test goes through captureInBackground.
    const auto onMain = [&](std::function<void()> work) {
        QMetaObject::invokeMethod(&popup, work, Qt::BlockingQueuedConnection);
    };
    // The first callback hides the popup and returns the windows that have to leave the band; the
    // second brings them back. The counters show that each runs once per capture.
    X11ScreenCapture capture(1, {[&] {
                                     onMain([&] { ++hidden, popup.hide(); });
                                     return std::vector<NativeWindow>{popup.winId()};
                                 },
                                 [&] { onMain([&] { ++shown, popup.show(); }); }});

    auto image = captureInBackground(capture);
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image.value().rgba, fixture.rgba); // no red, the viewer repainted
    EXPECT_EQ(std::pair(hidden, shown), std::pair(1, 1));
    EXPECT_TRUE(popup.isVisible());

    TesseractRecognizer recognizer;
    auto lines = recognizer.recognize(image.value(), {});
    ASSERT_TRUE(lines) << lines.error().message;
    std::vector<std::string> read;
    for (const RecognizedLine& line : lines.value()) {
        const auto found = citations(line.best->text);
        read.insert(read.end(), found.begin(), found.end());
    }
    // The parser gives full titles, so "Bukhari 1" becomes "Sahih al-Bukhari 1". It appears twice
    // because the fixture's last line is the same citation in Arabic.
    EXPECT_EQ(read, (std::vector<std::string>{"Quran 2:255", "Sahih al-Bukhari 1",
                                              "Sahih Muslim 1907", "Sahih al-Bukhari 1"}));
}

TEST_P(ScreenBand, FailsWhenThisApplicationsWindowCannotBeHidden) {
    showPopup();
    // Without a hider nothing hops between threads, so this capture can run on the main thread.
    X11ScreenCapture noHider;
    EXPECT_EQ(noHider.capture(screenDisplay(), kBand, kWidth, kHeight).error().message,
              "A window of Veltaro covers the screen band");
    int shown = 0;
    // Names the popup as hidden but leaves it on the screen, so the capture waits for it to go
    // until its time runs out.
    X11ScreenCapture stubborn(
        1, {[&] { return std::vector<NativeWindow>{popup.winId()}; }, [&] { ++shown; }});
    EXPECT_EQ(captureInBackground(stubborn).error().message,
              "The windows of Veltaro did not leave the screen band in time");
    // What the hider took off comes back also when the capture fails.
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Compositor, ScreenBand, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Picom" : "None"; });

TEST(X11ScreenCapture, ListsTheScreensDisplayAndScalesToTheRequestedSize) {
    X11ScreenCapture capture;
    EXPECT_EQ(capture.shareableDisplays().value(), std::vector<DisplayID>{screenDisplay()});
    // Half the size in both directions: 100 by 60 of the screen into 50 by 30 pixels, which makes
    // 50 * 30 * 4 = 6000 bytes.
    auto half = capture.capture(screenDisplay(), {0, 0, 100, 60}, 50, 30);
    ASSERT_TRUE(half) << half.error().message;
    EXPECT_EQ(std::pair(half.value().width, half.value().height), std::pair(50, 30));
    EXPECT_EQ(half.value().rgba.size(), 50u * 30 * 4);
}

TEST(X11ScreenCapture, RejectsBandsItCannotGrab) {
    X11ScreenCapture capture;
    const DisplayID screen = screenDisplay();
    const DisplayID other = screen + 1;
    // In turn: an unknown display, a target without width, a source without width, and a source
    // that starts beyond the display's edge. The two empty ones share a message.
    const struct {
        DisplayID display;
        Rect source;
        int width, height;
        std::string message;
    } cases[] = {
        {other, {0, 0, 10, 10}, 10, 10, "No display " + std::to_string(other) + " to capture"},
        {screen, {0, 0, 10, 10}, 0, 10, "The screen band to capture is empty"},
        {screen, {0, 0, 0, 10}, 10, 10, "The screen band to capture is empty"},
        {screen, {5000, 0, 10, 10}, 10, 10, "The screen band lies outside its display"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capture.capture(c.display, c.source, c.width, c.height).error().message,
                  c.message);
    }
}

} // namespace
} // namespace veltaro
