/*
 * Reads the text near the pointer in three steps: at places a band on the display, readText
 * captures it and has its lines recognised, and candidateTexts picks the texts worth looking up.
 * Positions inside the band are normalised with a lower-left origin, while the crop itself is in
 * points from the upper left. chooseLines serves twice, first to tell the recogniser which lines
 * to read more closely and then to pick from the final lines, so both follow the same rule.
 */
#include "app/capture_region.h"

#include <algorithm>
#include <cmath>

namespace veltaro {

namespace {

constexpr double largestCropWidth = 780;
constexpr double largestCropHeight = 260;
constexpr float smallestConfidence = 0.35f;
// In points, like farthestNeighbour, whereas stackedBlockWindow is a share of the band's height:
// 0.17 of 260 points is about 44.
constexpr double farthestNearestLine = 105;
constexpr double stackedBlockWindow = 0.17;
constexpr double farthestNeighbour = 60;
constexpr std::size_t neighboursLookedAt = 2;
constexpr const char* preferredLanguages[] = {"en-US", "ar-SA", "ar"};

// The band's origin on one axis: centred on the pointer, kept within the display.
double cropOrigin(double local, double size, double extent) {
    double origin = local - size / 2;
    if (origin < 0) {
        origin = 0;
    }
    // With a size of 780 on an extent of 1440, a pointer at 1400 gives 1010, which is pulled back
    // to 660. The size must not exceed the extent, or this would undo the clamp at zero.
    if (origin > extent - size) {
        origin = extent - size;
    }
    return std::round(origin);
}

RecognitionOptions recognitionOptions(TextRecognizer& recognizer) {
    RecognitionOptions options;
    const Result<std::vector<std::string>> supported = recognizer.supportedLanguages();
    // The recogniser's default languages stay in force when the list cannot be had, or when it has
    // none of the preferred ones.
    if (!supported) {
        return options;
    }
    std::vector<std::string> languages;
    for (const char* language : preferredLanguages) {
        if (std::ranges::find(supported.value(), language) != supported.value().end()) {
            languages.emplace_back(language);
        }
    }
    if (!languages.empty()) {
        options.languages = std::move(languages);
    }
    return options;
}

bool confident(const RecognizedLine& line) {
    // Also guarantees that best is present, which the code working on chosen lines relies on.
    return line.best && line.best->confidence >= smallestConfidence;
}

bool overlapHorizontally(const Rect& a, const Rect& b) {
    // Strict, so rectangles that merely touch at an edge do not overlap.
    return std::max(a.minX(), b.minX()) < std::min(a.maxX(), b.maxX());
}

// The lines whose texts a lookup tries, as indices into the recognised lines.
struct LineChoice {
    std::size_t nearest = 0;
    std::vector<std::size_t> block; // stacked with the nearest one, top first; two or more
    std::vector<std::size_t> neighbours;

    // Each line once.
    std::vector<std::size_t> all() const {
        std::vector<std::size_t> lines{nearest};
        lines.insert(lines.end(), block.begin(), block.end());
        lines.insert(lines.end(), neighbours.begin(), neighbours.end());
        // unique removes only adjacent repeats, so the indices are sorted first. Nearest 3, block
        // 2 and 3, neighbour 2 gives 2, 3.
        std::ranges::sort(lines);
        const auto repeated = std::ranges::unique(lines);
        lines.erase(repeated.begin(), repeated.end());
        return lines;
    }
};

// The nearest confident line, the lines stacked with it (a citation broken over lines) and
// the close neighbours; none when no confident line is near enough.
std::optional<LineChoice> chooseLines(const CaptureRegion& region,
                                      const std::vector<RecognizedLine>& lines) {
    std::vector<std::pair<double, std::size_t>> nearestFirst;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (confident(lines[i])) {
            nearestFirst.emplace_back(region.distance(lines[i].bounds), i);
        }
    }
    // Stable, so lines at equal distance keep the recogniser's order; several can be at distance
    // zero.
    std::ranges::stable_sort(nearestFirst, {}, [](const auto& entry) { return entry.first; });
    if (nearestFirst.empty() || nearestFirst.front().first > farthestNearestLine) {
        return std::nullopt;
    }
    LineChoice choice{nearestFirst.front().second, {}, {}};
    const Rect& nearest = lines[choice.nearest].bounds;
    // Compares the middles of the lines: with the nearest at 0.50, a line at 0.60 can join and one
    // at 0.70 cannot. The nearest line normally meets its own test.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (confident(lines[i]) &&
            std::abs(lines[i].bounds.midY() - nearest.midY()) <= stackedBlockWindow &&
            overlapHorizontally(lines[i].bounds, nearest)) {
            choice.block.push_back(i);
        }
    }
    // The origin is at the lower left, so the greater midY is the higher line and comes first.
    std::ranges::stable_sort(choice.block, std::ranges::greater{},
                             [&](std::size_t i) { return lines[i].bounds.midY(); });
    // A block of one would only repeat the nearest line.
    if (choice.block.size() < 2) {
        choice.block.clear();
    }
    // Starts after the nearest line. Distances of 5, 20 and 70 give one neighbour, the line at 20.
    // A neighbour may also belong to the block.
    for (std::size_t i = 1; i <= neighboursLookedAt && i < nearestFirst.size(); ++i) {
        if (nearestFirst[i].first <= farthestNeighbour) {
            choice.neighbours.push_back(nearestFirst[i].second);
        }
    }
    return choice;
}

// The nearest line, the block stacked with it, and the close neighbours, in that order. A
// line whose number could not be read with confidence gives no text: nothing near the
// pointer rather than a guess, and rather than a neighbour's citation when the line pointed
// at is the unsure one.
std::vector<std::string> candidateTexts(const CaptureRegion& region,
                                        const std::vector<RecognizedLine>& lines) {
    const std::optional<LineChoice> choice = chooseLines(region, lines);
    const auto unsure = [&](std::size_t i) { return lines[i].best->unsure; };
    if (!choice || unsure(choice->nearest)) {
        return {};
    }
    std::vector<std::string> texts{lines[choice->nearest].best->text};
    // One unsure line drops the whole joined text, since its number could be part of the citation;
    // the neighbours are still judged one by one.
    if (!choice->block.empty() && std::ranges::none_of(choice->block, unsure)) {
        std::string block;
        for (const std::size_t i : choice->block) {
            block += (block.empty() ? "" : " ") + lines[i].best->text;
        }
        texts.push_back(std::move(block));
    }
    for (const std::size_t i : choice->neighbours) {
        if (!unsure(i)) {
            texts.push_back(lines[i].best->text);
        }
    }
    return texts;
}

} // namespace

std::optional<CaptureRegion> CaptureRegion::at(Point point, const std::vector<Screen>& screens) {
    const auto screen =
        std::ranges::find_if(screens, [&](const Screen& s) { return s.frame.contains(point); });
    if (screen == screens.end() || !screen->displayID) {
        return std::nullopt;
    }
    const Rect& frame = screen->frame;
    // From global space with a lower-left origin to points from this display's upper-left corner.
    const Point local{point.x - frame.minX(), frame.maxY() - point.y};
    const double width = std::min(frame.width, largestCropWidth);
    const double height = std::min(frame.height, largestCropHeight);
    const Rect crop{cropOrigin(local.x, width, frame.width),
                    cropOrigin(local.y, height, frame.height), width, height};
    // On a 1440 by 900 display at the origin, a pointer at (100, 880) is local (100, 20). The crop
    // starts at (0, 0), and the pointer lies at about (0.13, 0.92) in it rather than in the
    // middle.
    const Point pointer{(local.x - crop.minX()) / crop.width,
                        1 - (local.y - crop.minY()) / crop.height};
    return CaptureRegion{*screen->displayID, crop, pointer, screen->scale};
}

double CaptureRegion::distance(Rect to) const {
    // Zero when the pointer is within the rectangle's span on that axis. Each axis is scaled by
    // its own side of the crop, so a gap of 0.1 across a 780 point band is 78 points.
    const double dx = std::max({0.0, to.minX() - pointer.x, pointer.x - to.maxX()}) * crop.width;
    const double dy = std::max({0.0, to.minY() - pointer.y, pointer.y - to.maxY()}) * crop.height;
    return std::hypot(dx, dy);
}

ScreenTextResult CaptureRegion::readText(ScreenCapture& capture, TextRecognizer& recognizer,
                                         const CancellationFlag& cancellation) const {
    const Result<std::vector<DisplayID>> displays = capture.shareableDisplays();
    if (!displays) {
        return displays.error();
    }
    // A display that is not shareable counts as no text found, not as an error.
    if (std::ranges::find(displays.value(), displayID) == displays.value().end()) {
        return screen_text::Candidates{};
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    // The crop is in points and the image size in pixels: 780 by 260 at scale 2 asks for 1560 by
    // 520.
    const Result<Image> image =
        capture.capture(displayID, crop, static_cast<int>(crop.width * scale),
                        static_cast<int>(crop.height * scale));
    if (!image) {
        return image.error();
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    RecognitionOptions options = recognitionOptions(recognizer);
    // Captures this region by pointer, so the options must not be used after it is gone.
    options.closerReading = [this](const std::vector<RecognizedLine>& lines) {
        const std::optional<LineChoice> choice = chooseLines(*this, lines);
        return choice ? choice->all() : std::vector<std::size_t>{};
    };
    const Result<std::vector<RecognizedLine>> recognized =
        recognizer.recognize(image.value(), options);
    if (!recognized) {
        return recognized.error();
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    return screen_text::Candidates{candidateTexts(*this, recognized.value())};
}

} // namespace veltaro
