// Recognition of a 780×260-point band at scale 1 and 2, beside bare Tesseract with the same
// languages on the same image; the engine's start; and the grab of the band from a private
// Xvfb, with and without a compositor. Run with --benchmark_repetitions=N for the median and
// spread.

#include "app/capture_region.h"
#include "captured_band.h"
#include "platform/common/tesseract_recognizer.h"
#include "platform/x11/x11_screen_capture.h"
#include "support/compositor.h"
#include "support/qt_application.h"
#include "support/test_session.h"
#include "support/text_image.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <memory>
#include <omp.h>
#include <tesseract/baseapi.h>

namespace veltaro {
namespace {

constexpr int kBandWidth = 780;
constexpr int kBandHeight = 260;

// A band of screen text at the scale: 13-point lines with citations among other words.
Image band(int scale) {
    return test::textImage(
        {"As the verse says (Quran 2:255), and the hadith in Bukhari 1,",
         "narrated in Sahih Muslim 1907 and Abu Dawud 4031 as well:", "البخاري ١ ومسلم ١٩٠٧",
         "see also Tirmidhi 2516 and Nasai 3070."},
        {"DejaVu Sans", 13 * scale, false}, kBandWidth * scale, kBandHeight * scale);
}

// A screen lookup's reading of the band from the capture on, the pointer on its Arabic line
// (the one read twice).
void recognizeBand(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const Image image = band(scale);
    const CaptureRegion region{1,
                               {0, 0, kBandWidth, kBandHeight},
                               {0.15, 1 - 65.0 / kBandHeight},
                               static_cast<double>(scale)};
    bench::CapturedBand capture(region.displayID, image);
    TesseractRecognizer recognizer;
    const auto read = [&] { return region.readText(capture, recognizer, CancellationFlag{}); };
    if (!std::holds_alternative<screen_text::Candidates>(read())) { // starts the engines
        state.SkipWithError("recognition failed");
        return;
    }
    std::size_t candidates = 0;
    for (auto _ : state) {
        candidates = std::get<screen_text::Candidates>(read()).texts.size();
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(recognizeBand)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Tesseract as its own command reads a page (automatic page segmentation, LSTM engine), on
// one thread as the recogniser runs, with the lines' texts taken out.
void bareTesseract(benchmark::State& state) {
    const Image image = band(static_cast<int>(state.range(0)));
    tesseract::TessBaseAPI api;
    if (api.Init(TesseractRecognizer::defaultDataDirectory().c_str(), "eng+ara",
                 tesseract::OEM_LSTM_ONLY) != 0) {
        state.SkipWithError("Tesseract could not start");
        return;
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
    omp_set_max_active_levels(0);
    for (auto _ : state) {
        api.SetImage(image.rgba.data(), image.width, image.height, 4, image.width * 4);
        api.SetSourceResolution(96 * static_cast<int>(state.range(0)));
        const std::unique_ptr<char[]> text(api.GetUTF8Text());
        benchmark::DoNotOptimize(text.get());
        api.Clear();
    }
}
BENCHMARK(bareTesseract)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void startEngine(benchmark::State& state) {
    const Image image = test::textImage({"Bukhari 1"}, {}, 120, 30);
    for (auto _ : state) {
        TesseractRecognizer recognizer;
        benchmark::DoNotOptimize(recognizer.recognize(image, {}));
    }
}
BENCHMARK(startEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void captureBand(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const auto compositor = state.range(1) ? test::startCompositor() : nullptr;
    X11ScreenCapture capture(scale);
    const Rect source{100, 100, kBandWidth, kBandHeight};
    const DisplayID display = capture.shareableDisplays().value().at(0);
    for (auto _ : state) {
        auto image = capture.capture(display, source, kBandWidth * scale, kBandHeight * scale);
        if (!image) {
            state.SkipWithError(image.error().message.c_str());
            return;
        }
    }
}
BENCHMARK(captureBand)
    ->ArgNames({"scale", "picom"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltaro

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const veltaro::test::TestSession session({.atspiBus = false, .screen = "1920x1080x24"});
    veltaro::test::qtApplication();
    benchmark::RunSpecifiedBenchmarks();
    veltaro::test::destroyQtApplication();
    return 0;
}
