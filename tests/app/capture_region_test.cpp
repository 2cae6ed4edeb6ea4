/*
 * Checks CaptureRegion from the choice of a screen area to the texts read there, with a fake
 * capture and a fake recogniser in place of the desktop. The first tests build regions from a
 * point and a list of screens, and measure distances to boxes. The others run readText, mostly on
 * one fixed region: it lists the displays, captures the crop, recognises lines and picks
 * candidates, and an error or a cancellation at one of these stages ends the run. Points and line
 * boxes count upwards from the bottom, while the crop counts down from the top of its screen.
 */
#include "app/capture_region.h"
#include "support/fake_screen_capture.h"
#include "support/fake_text_recognizer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

Screen screen(DisplayID id, Rect frame, double scale = 2) {
    // Both rectangles of the Screen get the same frame, so these tests do not depend on a
    // difference between them.
    return Screen{id, frame, frame, scale};
}

// The band is 780 by 260 points, centred on the pointer, pushed back inside where it would cross
// an edge, and cut down to a smaller screen. In the second case the point lies 900 - 850 = 50
// below the top, so the band would begin at 50 - 130 = -80 and is held at 0. The pointer is then
// (260 - 50) / 260 = 0.80769 of the way up.
TEST(CaptureRegionAt, PlacesTheBandAroundThePointer) {
    struct {
        Rect frame;
        Point point;
        Rect crop;
        Point pointer;
    } cases[] = {
        {{0, 0, 1440, 900}, {720, 450}, {330, 320, 780, 260}, {0.5, 0.5}},
        {{0, 0, 1440, 900}, {100, 850}, {0, 0, 780, 260}, {0.12821, 0.80769}},
        {{0, 0, 1440, 900}, {1439.6, 10.25}, {660, 640, 780, 260}, {0.99949, 0.03942}},
        {{1440, -200, 1920, 1080}, {2000.3, 500.7}, {170, 249, 780, 260}, {0.50038, 0.49885}},
        {{0, 0, 700, 200}, {350, 100}, {0, 0, 700, 200}, {0.5, 0.5}},
        // Halves of the origin round away from zero.
        {{0, 0, 1440, 900}, {720.5, 449.5}, {331, 321, 780, 260}, {0.49936, 0.50192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        const auto region = CaptureRegion::at(c.point, {screen(5, c.frame, 1.5)});
        ASSERT_TRUE(region);
        EXPECT_EQ(region->displayID, 5u);
        EXPECT_EQ(region->scale, 1.5);
        // The crop is relative to its screen and whole. For the screen at {1440, -200}, x is
        // 2000.3 - 1440 - 390 = 170.3 and y is 880 - 500.7 - 130 = 249.3, which give 170 and 249.
        EXPECT_EQ(region->crop, c.crop);
        // The fraction is taken from the rounded crop: (560.3 - 170) / 780 = 0.50038. The expected
        // values have five decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(region->pointer.x, c.pointer.x, 0.000005);
        EXPECT_NEAR(region->pointer.y, c.pointer.y, 0.000005);
    }
}

TEST(CaptureRegionAt, ChoosesTheFirstScreenContainingThePoint) {
    // The third screen repeats the first one's frame, so a point on both shows which of them wins.
    const std::vector<Screen> screens{screen(1, {0, 0, 1440, 900}),
                                      screen(2, {1440, 0, 1920, 1080}),
                                      screen(3, {0, 0, 1440, 900})};
    struct {
        Point point;
        std::optional<DisplayID> display;
    } cases[] = {
        {{1440, 500}, 2},           // on the shared edge: the screen whose minimum edge it is
        {{1439.99, 500}, 1},        // overlapping screens: the first in order
        {{0, 0}, 1},                // minimum corner inside
        {{3360, 10}, std::nullopt}, // maximum edge outside
        {{-1, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        const auto region = CaptureRegion::at(c.point, screens);
        EXPECT_EQ(region ? std::optional{region->displayID} : std::nullopt, c.display);
    }
}

// The search stops at the first screen that contains the point, even when that one has no
// identifier; the second screen, which also contains it, is not tried instead.
TEST(CaptureRegionAt, ScreenWithoutDisplayIdentifierGivesNoRegion) {
    Screen unnamed = screen(1, {0, 0, 1440, 900});
    unnamed.displayID.reset();
    EXPECT_EQ(CaptureRegion::at({10, 10}, {unnamed, screen(2, {0, 0, 1440, 900})}), std::nullopt);
}

// Gaps are fractions of the crop and become points by its width or height before they are
// combined. The last box starts 0.3 to the right, 300 points, and ends 0.2 below, 40 points, so
// the distance is the diagonal of the two.
TEST(CaptureRegionDistance, MeasuresPointsFromThePointerToTheBox) {
    const CaptureRegion region{1, {0, 0, 1000, 200}, {0.5, 0.5}, 1};
    struct {
        Rect box;
        double distance;
    } cases[] = {
        {{0.4, 0.4, 0.2, 0.2}, 0},   // pointer inside
        {{0.6, 0.4, 0.1, 0.2}, 100}, // right: 0.1 of the width
        {{0.1, 0.4, 0.2, 0.2}, 200}, // left
        {{0.4, 0.75, 0.2, 0.1}, 50}, // above: 0.25 of the height
        {{0.8, 0.0, 0.1, 0.3}, std::hypot(300, 40)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(region.distance(c.box), c.distance, 1e-9);
    }
}

// A crop 1024 points wide keeps the distances of the rules below exact in binary.
const CaptureRegion region{1, {330, 320, 1024, 256}, {0.5, 0.5}, 2};

RecognizedLine line(std::string text, Rect bounds, float confidence = 0.9f) {
    return {RecognizedText{std::move(text), confidence}, bounds};
}
// A line whose number the recogniser could not read with confidence.
RecognizedLine unsureLine(std::string text, Rect bounds) {
    // The third value marks the text as unsure. Confidence stays at 0.9, so such a line is not
    // dropped merely for being faint.
    return {RecognizedText{std::move(text), 0.9f, true}, bounds};
}
// Boxes on the pointer's row: one ending at it, and ones the given number of points right or
// left of it, none overlapping another horizontally.
const Rect underPointer{0.5 - 1.0 / 128, 0.45, 1.0 / 128, 0.1};
// The box's left edge lies the given distance from the pointer. Its height spans 0.45 to 0.55,
// around the pointer's 0.5, so only the horizontal gap counts.
Rect rightOf(double points) {
    return {0.5 + points / 1024, 0.45, 1.0 / 128, 0.1};
}
// Here the right edge lies the given distance away, so the box's own width, 8 points, is taken off
// as well.
Rect leftOf(double points) {
    return {0.5 - 1.0 / 128 - points / 1024, 0.45, 1.0 / 128, 0.1};
}

class ReadTextTest : public ::testing::Test {
  protected:
    ScreenTextResult read() { return region.readText(capture, recognizer, cancellation); }
    // None stands for a result that is not a list of candidates, such as an error, so a test that
    // expects an empty list fails on it.
    std::optional<std::vector<std::string>> texts() {
        const ScreenTextResult result = read();
        const auto* candidates = std::get_if<screen_text::Candidates>(&result);
        return candidates ? std::optional{candidates->texts} : std::nullopt;
    }

    FakeScreenCapture capture;
    FakeTextRecognizer recognizer;
    CancellationFlag cancellation;
};

// The expected order is the nearest line, then the block it forms with lines above and below, then
// up to two neighbours. In the split citation, "Hadith 1" covers the pointer and "Sahih
// al-Bukhari" is 0.05 of 256, or 12.8 points, above it. The block joins them from the top down,
// whichever is nearer. A nearest line may be up to 105 points away, a neighbour up to 60.
TEST_F(ReadTextTest, ChoosesTheLines) {
    using Texts = std::vector<std::string>;
    struct {
        const char* name;
        std::vector<RecognizedLine> lines;
        Texts expected;
    } cases[] = {
        {"no lines", {}, {}},
        {"confidence 0.34 ignored everywhere",
         {line("faint", underPointer, 0.34f), line("clear", rightOf(10)),
          line("faint neighbour", rightOf(20), 0.34f)},
         {"clear"}},
        {"confidence 0.35 kept", {line("kept", rightOf(10), 0.35f)}, {"kept"}},
        {"line without a candidate skipped",
         {RecognizedLine{std::nullopt, underPointer}, line("next", rightOf(10))},
         {"next"}},
        {"nearest line at 105 points", {line("far", rightOf(105))}, {"far"}},
        {"nearest line at 105.01 points", {line("too far", rightOf(105.01))}, {}},
        {"split citation over two lines",
         {line("Hadith 1", {0.35, 0.45, 0.3, 0.08}),
          line("Sahih al-Bukhari", {0.3, 0.55, 0.4, 0.08})},
         {"Hadith 1", "Sahih al-Bukhari Hadith 1", "Sahih al-Bukhari"}},
        {"block ordered top first whatever the distance order",
         {line("upper", {0.3, 0.6, 0.4, 0.08}), line("lower", {0.35, 0.3, 0.3, 0.08}),
          line("middle", {0.45, 0.45, 0.1, 0.1})},
         {"middle", "upper middle lower", "upper", "lower"}},
        {"same row without horizontal overlap is no block",
         {line("nearest", underPointer), line("touching", rightOf(0)), line("beside", rightOf(20))},
         {"nearest", "touching", "beside"}},
        {"lines 0.18 apart vertically are no block",
         {line("nearest", underPointer), line("above", {0.4, 0.63, 0.1, 0.1})},
         {"nearest", "above"}},
        {"neighbour at 60 points kept, at 61 dropped with the third",
         {line("nearest", underPointer), line("at 60", rightOf(60))},
         {"nearest", "at 60"}},
        {"neighbours beyond 60 points dropped",
         {line("nearest", underPointer), line("at 61", rightOf(61)), line("at 70", leftOf(70))},
         {"nearest"}},
        {"an unsure nearest line gives nothing, not its neighbours' citations",
         {unsureLine("Muslim \u061F", underPointer), line("Bukhari 1", rightOf(10))},
         {}},
        {"unsure neighbours and blocks are left out",
         {line("Hadith 1", {0.35, 0.45, 0.3, 0.08}),
          unsureLine("Muslim \u061F", {0.3, 0.55, 0.4, 0.08}), line("d20", leftOf(20))},
         {"Hadith 1", "d20"}},
        {"only the second and third nearest are neighbours",
         {line("d30", rightOf(30)), line("d0", underPointer), line("d20", leftOf(20)),
          line("d10", rightOf(10))},
         {"d0", "d10", "d20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recognizer.lines = c.lines;
        EXPECT_EQ(texts(), c.expected);
    }
}

// The expected numbers are positions in the recogniser's own list, not ranks by distance: d0, d20
// and d10 stand at 1, 3 and 5. A line that belongs both to the block and to the neighbours appears
// once.
TEST_F(ReadTextTest, ReadsCloserEachLineItTriesAndNoOther) {
    const struct {
        const char* name;
        std::vector<RecognizedLine> lines;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"nearest and neighbours, not the faint or far lines",
         {line("d30", rightOf(30)), line("d0", underPointer), line("faint", leftOf(5), 0.34f),
          line("d20", leftOf(20)), line("far", rightOf(90)), line("d10", rightOf(10))},
         {1, 3, 5}},
        {"a block's lines once each",
         {line("Hadith 1", {0.35, 0.45, 0.3, 0.08}),
          line("Sahih al-Bukhari", {0.3, 0.55, 0.4, 0.08})},
         {0, 1}},
        {"nothing near enough", {line("too far", rightOf(105.01))}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recognizer.lines = c.lines;
        read();
        // The last case expects nothing right after one that expects two lines, so the record must
        // cover the latest read alone.
        EXPECT_EQ(recognizer.readCloser, c.expected);
    }
}

// Forty lines tie at exactly 20 points, alternately left and right, so the two neighbours must be
// the first two in the recogniser's order. The list is long because common sorts keep short ranges
// in order even when they are not stable.
TEST_F(ReadTextTest, NearestFirstOrderIsStable) {
    std::vector<RecognizedLine> lines{line("nearest", underPointer)};
    for (int i = 0; i < 40; ++i) {
        lines.push_back(line("r" + std::to_string(i), i % 2 ? rightOf(20) : leftOf(20)));
    }
    recognizer.lines = lines;
    EXPECT_EQ(texts(), (std::vector<std::string>{"nearest", "r0", "r1"}));
}

TEST_F(ReadTextTest, CapturesTheCropAtWholePixels) {
    // Both sizes end in a half pixel: 701 * 1.5 = 1051.5 and 259 * 1.5 = 388.5. They are rounded
    // down to 1051 and 388, unlike the crop's origin.
    const CaptureRegion odd{7, {10, 20, 701, 259}, {0.5, 0.5}, 1.5};
    // The wanted display is second in the list, so taking the first one would fail.
    capture.displays = std::vector<DisplayID>{3, 7};
    odd.readText(capture, recognizer, cancellation);
    ASSERT_TRUE(capture.request);
    EXPECT_EQ(capture.request->display, 7u);
    EXPECT_EQ(capture.request->source, odd.crop);
    EXPECT_EQ(capture.request->widthPixels, 1051);
    EXPECT_EQ(capture.request->heightPixels, 388);
}

// The region's display is 1, which is not on offer. That counts as finding no text, not as an
// error, and no capture is asked for.
TEST_F(ReadTextTest, DisplayNotShareableGivesNothing) {
    capture.displays = std::vector<DisplayID>{2};
    EXPECT_EQ(texts(), std::vector<std::string>{});
    EXPECT_FALSE(capture.request);
}

// English comes before Arabic whatever the recogniser's order, and French is left out. Tags must
// match exactly, so "en" and "en-us" select nothing. When nothing matches, or the list itself
// fails, no languages are set and recognition still goes ahead.
TEST_F(ReadTextTest, AsksForThePreferredLanguagesThatAreSupported) {
    using Languages = std::optional<std::vector<std::string>>;
    struct {
        Result<std::vector<std::string>> supported;
        Languages expected;
    } cases[] = {
        {std::vector<std::string>{"ar", "fr", "en-US"}, std::vector<std::string>{"en-US", "ar"}},
        {std::vector<std::string>{"ar-SA", "ar", "en-US"},
         std::vector<std::string>{"en-US", "ar-SA", "ar"}},
        {std::vector<std::string>{"en", "en-us", "fr"}, std::nullopt},
        {PlatformError{"no languages"}, std::nullopt},
    };
    for (const auto& c : cases) {
        recognizer.supported = c.supported;
        read();
        ASSERT_TRUE(recognizer.usedOptions);
        EXPECT_EQ(recognizer.usedOptions->languages, c.expected);
        EXPECT_TRUE(recognizer.usedOptions->automaticLanguageDetection);
    }
}

TEST_F(ReadTextTest, PassesPlatformErrorsThrough) {
    const PlatformError error{"denied"};
    struct {
        const char* name;
        void (*fail)(FakeScreenCapture&, FakeTextRecognizer&, const PlatformError&);
    } cases[] = {
        {"displays", [](auto& c, auto&, const auto& e) { c.displays = e; }},
        {"capture", [](auto& c, auto&, const auto& e) { c.image = e; }},
        {"recognition", [](auto&, auto& r, const auto& e) { r.lines = e; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes for each case keep one stage's failure from reaching the next case.
        FakeScreenCapture failingCapture;
        FakeTextRecognizer failingRecognizer;
        c.fail(failingCapture, failingRecognizer, error);
        const ScreenTextResult result =
            region.readText(failingCapture, failingRecognizer, cancellation);
        ASSERT_TRUE(std::holds_alternative<PlatformError>(result));
        EXPECT_EQ(std::get<PlatformError>(result), error);
    }
}

// The flag is raised just after one stage has done its work, so that stage leaves its trace and
// the following one must leave none. A cancellation after recognition still discards the lines
// that were found.
TEST(ReadText, ObservesCancellationAfterEachStage) {
    enum class Stage { listing, capture, recognition };
    for (Stage stage : {Stage::listing, Stage::capture, Stage::recognition}) {
        SCOPED_TRACE(static_cast<int>(stage));
        FakeScreenCapture capture;
        FakeTextRecognizer recognizer;
        // A readable line under the pointer would give a candidate if the cancellation went
        // unnoticed.
        recognizer.lines = std::vector{line("Quran 1:1", underPointer)};
        CancellationFlag cancellation;
        const auto cancel = [&] { cancellation.cancel(); };
        (stage == Stage::listing   ? capture.afterListing
         : stage == Stage::capture ? capture.afterCapture
                                   : recognizer.afterRecognition) = cancel;
        const ScreenTextResult result = region.readText(capture, recognizer, cancellation);
        EXPECT_TRUE(std::holds_alternative<screen_text::Cancelled>(result));
        EXPECT_EQ(capture.request.has_value(), stage != Stage::listing);
        EXPECT_EQ(recognizer.usedOptions.has_value(), stage == Stage::recognition);
    }
}

} // namespace
} // namespace veltaro
