#include "app/capture_region.h"

#include <algorithm>
#include <cmath>

namespace veltaro {

namespace {

constexpr double largestCropWidth = 780;
constexpr double largestCropHeight = 260;
constexpr float smallestConfidence = 0.35f;
constexpr double farthestNearestLine = 105;
constexpr double stackedBlockWindow = 0.17;
constexpr double farthestNeighbour = 60;
constexpr std::size_t neighboursLookedAt = 2;
constexpr const char* preferredLanguages[] = {"en-US", "ar-SA", "ar"};

struct Line {
    std::string text;
    Rect bounds;
};

// The band's origin on one axis: centred on the pointer, kept within the display.
double cropOrigin(double local, double size, double extent) {
    double origin = local - size / 2;
    if (origin < 0) {
        origin = 0;
    }
    if (origin > extent - size) {
        origin = extent - size;
    }
    return std::round(origin);
}

RecognitionOptions recognitionOptions(TextRecognizer& recognizer) {
    RecognitionOptions options;
    const Result<std::vector<std::string>> supported = recognizer.supportedLanguages();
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

std::vector<Line> confidentLines(const std::vector<RecognizedLine>& recognized) {
    std::vector<Line> lines;
    for (const RecognizedLine& line : recognized) {
        if (line.best && line.best->confidence >= smallestConfidence) {
            lines.push_back({line.best->text, line.bounds});
        }
    }
    return lines;
}

bool overlapHorizontally(const Rect& a, const Rect& b) {
    return std::max(a.minX(), b.minX()) < std::min(a.maxX(), b.maxX());
}

// The lines stacked with the nearest one (a citation broken over lines), top first.
std::vector<Line> stackedBlock(const std::vector<Line>& lines, const Line& nearest) {
    std::vector<Line> block;
    for (const Line& line : lines) {
        if (std::abs(line.bounds.midY() - nearest.bounds.midY()) <= stackedBlockWindow &&
            overlapHorizontally(line.bounds, nearest.bounds)) {
            block.push_back(line);
        }
    }
    std::ranges::stable_sort(block, std::ranges::greater{},
                             [](const Line& line) { return line.bounds.midY(); });
    return block;
}

std::string joined(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        if (!text.empty()) {
            text += ' ';
        }
        text += line.text;
    }
    return text;
}

// The nearest line, the block stacked with it, and the close neighbours, in that order.
std::vector<std::string> candidateTexts(const CaptureRegion& region,
                                        const std::vector<RecognizedLine>& recognized) {
    const std::vector<Line> lines = confidentLines(recognized);
    std::vector<std::pair<double, const Line*>> nearestFirst;
    for (const Line& line : lines) {
        nearestFirst.emplace_back(region.distance(line.bounds), &line);
    }
    std::ranges::stable_sort(nearestFirst, {}, [](const auto& entry) { return entry.first; });
    if (nearestFirst.empty() || nearestFirst.front().first > farthestNearestLine) {
        return {};
    }
    const Line& nearest = *nearestFirst.front().second;
    std::vector<std::string> texts{nearest.text};
    if (const std::vector<Line> block = stackedBlock(lines, nearest); block.size() >= 2) {
        texts.push_back(joined(block));
    }
    for (std::size_t i = 1; i <= neighboursLookedAt && i < nearestFirst.size(); ++i) {
        if (nearestFirst[i].first <= farthestNeighbour) {
            texts.push_back(nearestFirst[i].second->text);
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
    const Point local{point.x - frame.minX(), frame.maxY() - point.y};
    const double width = std::min(frame.width, largestCropWidth);
    const double height = std::min(frame.height, largestCropHeight);
    const Rect crop{cropOrigin(local.x, width, frame.width),
                    cropOrigin(local.y, height, frame.height), width, height};
    const Point pointer{(local.x - crop.minX()) / crop.width,
                        1 - (local.y - crop.minY()) / crop.height};
    return CaptureRegion{*screen->displayID, crop, pointer, screen->scale};
}

double CaptureRegion::distance(Rect to) const {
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
    if (std::ranges::find(displays.value(), displayID) == displays.value().end()) {
        return screen_text::Candidates{};
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    const Result<Image> image =
        capture.capture(displayID, crop, static_cast<int>(crop.width * scale),
                        static_cast<int>(crop.height * scale));
    if (!image) {
        return image.error();
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    const Result<std::vector<RecognizedLine>> recognized =
        recognizer.recognize(image.value(), recognitionOptions(recognizer));
    if (!recognized) {
        return recognized.error();
    }
    if (cancellation.isCancelled()) {
        return screen_text::Cancelled{};
    }
    return screen_text::Candidates{candidateTexts(*this, recognized.value())};
}

} // namespace veltaro
