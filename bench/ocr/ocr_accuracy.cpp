// How often a screen lookup shows the reference the user points at. Scenes generated from a
// seed (screen_scenes.h) are drawn by GTK and Qt windows on a private desktop (Xvfb, openbox,
// picom); for each, the band around the pointer is captured as a lookup captures it, then
// read as a lookup reads it (CaptureRegion::readText with the Tesseract recogniser) and the
// first reference its candidate texts give is compared with the line's own. Prints each
// scene that was missed or read wrongly, then per script: found first, missed, wrong.
//
//   ocr_accuracy [--seed N] [--lines N] [--jobs N] [--save DIR] [--replay DIR] [--only N]
//
// --lines: scenes per script (default 200); --jobs: recognitions at once (default 4);
// --save DIR: every band as DIR/N.png, with its region and expected reference in
// DIR/scenes.txt; --replay DIR: read those bands
// again instead of drawing the scenes (for trying a change of the recogniser quickly);
// --only N: that scene alone.

#include "app/capture_region.h"
#include "app/screen_references.h"
#include "captured_band.h"
#include "platform/common/tesseract_recognizer.h"
#include "platform/x11/x11_screen_capture.h"
#include "screen_scenes.h"
#include "support/child_process.h"
#include "support/compositor.h"
#include "support/qt_application.h"
#include "support/test_session.h"
#include "support/text_image.h"
#include "support/window_manager.h"

#include <QImage>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace veltaro::bench {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Options {
    std::uint32_t seed = 1;
    int lines = 200;
    int jobs = 4;
    std::string save;
    std::string replay;
    int only = -1;
};

// A band as the lookup captured it.
struct Band {
    Scene scene;
    CaptureRegion region;
    Image image;
};

std::unique_ptr<test::ChildProcess> startHelper(const std::vector<std::string>& argv, int scale) {
    test::ChildProcess::Options options;
    options.captureOutput = true;
    options.feedInput = true;
    options.environment = {{"GDK_SCALE", std::to_string(scale)},
                           {"QT_SCALE_FACTOR", std::to_string(scale)}};
    return std::make_unique<test::ChildProcess>(argv, options);
}

struct LineBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Sends the scene and waits for "ready", with the line's box when the helper drew it.
std::optional<LineBox> draw(test::ChildProcess& helper, const std::string& json) {
    if (!helper.writeLine(json)) {
        throw std::runtime_error("a drawing helper is gone");
    }
    const auto answer = helper.readLine(15s);
    std::istringstream words(answer.value_or(""));
    std::string ready;
    LineBox box;
    if (!(words >> ready) || ready != "ready") {
        throw std::runtime_error("a drawing helper did not draw the scene");
    }
    if (words >> box.x >> box.y >> box.width >> box.height) {
        return box;
    }
    return std::nullopt;
}

// Where the pointer rests on the line, in global space (lower-left origin, points); the
// whole line stays inside the band around it.
Point pointerOn(const LineBox& box, const Scene& scene, double screenHeight) {
    constexpr double halfBand = 390;
    double low = box.x;
    double high = box.x + box.width;
    if (box.width > 2 * halfBand) {
        throw std::logic_error("a scene's line is wider than the band");
    }
    low = std::max(low, box.x + box.width - halfBand);
    high = std::min(high, box.x + halfBand);
    const double x = low + scene.along * (high - low);
    const double y = box.y + scene.across * box.height;
    return {x, screenHeight - y};
}

// Grabs the band until two grabs in a row agree: the windows have been drawn and composited.
Image settledBand(X11ScreenCapture& capture, const CaptureRegion& region) {
    const int width = static_cast<int>(region.crop.width * region.scale);
    const int height = static_cast<int>(region.crop.height * region.scale);
    auto last = capture.capture(region.displayID, region.crop, width, height);
    for (int i = 0; i < 100 && last; ++i) {
        std::this_thread::sleep_for(40ms);
        auto next = capture.capture(region.displayID, region.crop, width, height);
        if (next && next.value().rgba == last.value().rgba) {
            return next.value();
        }
        last = std::move(next);
    }
    if (!last) {
        throw std::runtime_error(last.error().message);
    }
    return last.value();
}

std::vector<Band> drawAndCapture(const std::vector<Scene>& all) {
    const auto windowManager = test::startWindowManager();
    const auto compositor = test::startCompositor();
    std::vector<Band> bands;
    for (const int scale : {1, 2}) {
        X11ScreenCapture capture(scale);
        const DisplayID display = capture.shareableDisplays().value().at(0);
        const double width = static_cast<double>(kScreenWidth) / scale;
        const double height = static_cast<double>(kScreenHeight) / scale;
        const std::vector<Screen> screens{
            {display, {0, 0, width, height}, {0, 0, width, height}, static_cast<double>(scale)}};
        std::unique_ptr<test::ChildProcess> gtk, qt;
        for (const Scene& scene : all) {
            if (scene.scale != scale) {
                continue;
            }
            if (!gtk) {
                gtk = startHelper(
                    {"/usr/bin/python3", VELTARO_BENCH_OCR_DIR "/helpers/gtk_scene.py"}, scale);
                qt = startHelper({VELTARO_BENCH_OCR_HELPERS "/qt_scene"}, scale);
            }
            // The window that leaves goes first, so that the new one is not covered.
            const bool gtkFirst = scene.toolkit == Toolkit::qt;
            auto& first = gtkFirst ? *gtk : *qt;
            auto& second = gtkFirst ? *qt : *gtk;
            const auto one = draw(first, sceneJson(scene, gtkFirst ? Toolkit::gtk : Toolkit::qt));
            const auto two = draw(second, sceneJson(scene, gtkFirst ? Toolkit::qt : Toolkit::gtk));
            const std::optional<LineBox> box = one ? one : two;
            if (!box) {
                throw std::runtime_error("no helper drew the line of scene " +
                                         std::to_string(scene.index));
            }
            const auto region = CaptureRegion::at(pointerOn(*box, scene, height), screens);
            if (!region) {
                throw std::runtime_error("the pointer of a scene is off the screen");
            }
            bands.push_back({scene, *region, settledBand(capture, *region)});
            std::fprintf(stderr, "\rdrawn %zu/%zu", bands.size(), all.size());
        }
    }
    std::fprintf(stderr, "\n");
    return bands;
}

void save(const std::vector<Band>& bands, const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream list(folder / "scenes.txt");
    for (const Band& band : bands) {
        test::savePng(band.image, (folder / (std::to_string(band.scene.index) + ".png")).string());
        const CaptureRegion& r = band.region;
        list << band.scene.index << ' ' << r.displayID << ' ' << r.crop.x << ' ' << r.crop.y << ' '
             << r.crop.width << ' ' << r.crop.height << ' ' << r.pointer.x << ' ' << r.pointer.y
             << ' ' << r.scale << ' ' << band.scene.expected << '\n';
    }
}

std::vector<Band> replay(const std::vector<Scene>& all, const fs::path& folder) {
    std::ifstream list(folder / "scenes.txt");
    std::vector<Band> bands;
    int index = 0;
    CaptureRegion r;
    while (list >> index >> r.displayID >> r.crop.x >> r.crop.y >> r.crop.width >> r.crop.height >>
           r.pointer.x >> r.pointer.y >> r.scale) {
        list.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); // the expected title
        if (index >= static_cast<int>(all.size())) {
            continue;
        }
        QImage png(QString::fromStdString((folder / (std::to_string(index) + ".png")).string()));
        png = png.convertToFormat(QImage::Format_RGBA8888);
        Image image{png.width(), png.height(), {}};
        for (int y = 0; y < png.height(); ++y) {
            const auto* row = png.constScanLine(y);
            image.rgba.insert(image.rgba.end(), row, row + png.width() * 4);
        }
        bands.push_back({all[index], r, std::move(image)});
    }
    return bands;
}

struct Outcome {
    std::string shown; // the first reference shown, or empty
    std::vector<std::string> candidates;
};

Outcome readBand(const Band& band, TesseractRecognizer& recognizer) {
    CapturedBand capture(band.region.displayID, band.image);
    const ScreenTextResult result = band.region.readText(capture, recognizer, CancellationFlag{});
    Outcome outcome;
    if (const auto* error = std::get_if<PlatformError>(&result)) {
        outcome.candidates = {"(error: " + error->message + ")"};
        return outcome;
    }
    outcome.candidates = std::get<screen_text::Candidates>(result).texts;
    if (const auto found = firstScreenReferences(outcome.candidates, CancellationFlag{})) {
        outcome.shown = found->references.front().title();
    }
    return outcome;
}

std::vector<Outcome> readAll(const std::vector<Band>& bands, int jobs) {
    std::vector<Outcome> outcomes(bands.size());
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> done = 0;
    std::mutex starting;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            TesseractRecognizer recognizer;
            {
                // Engines start one at a time: the first sets the process's OpenMP limit.
                const std::lock_guard lock(starting);
                const Image blank{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
                (void)recognizer.recognize(blank, {});
            }
            for (std::size_t i; (i = next++) < bands.size();) {
                outcomes[i] = readBand(bands[i], recognizer);
                std::fprintf(stderr, "\rread %zu/%zu", ++done, bands.size());
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::fprintf(stderr, "\n");
    return outcomes;
}

struct Tally {
    int found = 0, missed = 0, wrong = 0;
    int total() const { return found + missed + wrong; }
};

void print(const std::string& name, const Tally& t) {
    std::printf("%-28s found first %4d/%-4d %5.1f%%   missed %3d   wrong %3d\n", name.c_str(),
                t.found, t.total(), 100.0 * t.found / std::max(1, t.total()), t.missed, t.wrong);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::stoul(value));
        } else if (flag == "--lines") {
            options.lines = std::stoi(value);
        } else if (flag == "--jobs") {
            options.jobs = std::max(1, std::stoi(value));
        } else if (flag == "--save") {
            options.save = value;
        } else if (flag == "--replay") {
            options.replay = value;
        } else if (flag == "--only") {
            options.only = std::stoi(value);
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    return options;
}

int run(const Options& options) {
    // The desktop draws the scenes; its Qt application also draws the recogniser's digit
    // templates.
    const test::TestSession session(
        {.atspiBus = false,
         .screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"});
    test::qtApplication();
    std::vector<Scene> all = scenes(options.seed, options.lines);
    std::vector<Band> bands =
        options.replay.empty() ? std::vector<Band>{} : replay(all, options.replay);
    if (options.only >= 0) {
        std::erase_if(all, [&](const Scene& s) { return s.index != options.only; });
        std::erase_if(bands, [&](const Band& b) { return b.scene.index != options.only; });
    }
    if (options.replay.empty()) {
        bands = drawAndCapture(all);
    }
    if (!options.save.empty()) {
        save(bands, options.save);
    }
    const std::vector<Outcome> outcomes = readAll(bands, options.jobs);
    std::map<std::string, Tally> tallies;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Scene& scene = bands[i].scene;
        const Outcome& outcome = outcomes[i];
        const bool found = outcome.shown == scene.expected;
        const bool missed = outcome.shown.empty();
        if (!found) {
            std::printf(
                "%s %s\n  line: %s\n  expected %s, shown %s; read:", missed ? "MISS" : "WRONG",
                scene.description().c_str(), scene.window.line->c_str(), scene.expected.c_str(),
                missed ? "nothing" : outcome.shown.c_str());
            for (const std::string& text : outcome.candidates) {
                std::printf(" [%s]", text.c_str());
            }
            std::printf("\n");
        }
        const std::string script = scene.script == Script::english ? "English" : "Arabic";
        for (const std::string& group :
             {script, script + " " + scene.window.font,
              script + " " + std::to_string(scene.window.size) + "px",
              script + " scale " + std::to_string(scene.scale),
              script + (scene.toolkit == Toolkit::gtk ? " GTK" : " Qt")}) {
            Tally& tally = tallies[group];
            (found ? tally.found : missed ? tally.missed : tally.wrong)++;
        }
    }
    std::printf("\nseed %u, %zu scenes\n", options.seed, bands.size());
    for (const auto& [group, tally] : tallies) {
        print(group, tally);
    }
    test::destroyQtApplication();
    return 0;
}

} // namespace
} // namespace veltaro::bench

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return veltaro::bench::run(veltaro::bench::parse(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "ocr_accuracy: " << error.what() << '\n';
        return 1;
    }
}
