/*
 * Reads the digits of a word in a greyscale picture by comparing the shapes in it with glyphs
 * drawn from the installed Arabic fonts. Drawn glyphs and picture go through the same steps:
 * inkParts finds connected ink, featuresOf turns a glyph into a list of numbers, and nearestDigit
 * picks the template at the least distance. The templates are made on the first call and shared by
 * all later ones. readArabicDigits returns ASCII digits, with ':' for a colon, and may read the
 * word twice, the second time with a better measure of the digits' height.
 */
#include "platform/common/arabic_digits.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace veltaro {

namespace {

// Darker than this is ink.
constexpr int kInk = 200;
// The features of a glyph: its width, height and lift above the baseline against the
// number's digit height, then its darkness in a grid of zones.
constexpr int kZones = 8;
// Distances add up squared differences, so this weight counts ninefold there: a width that differs
// by 0.1 of the digit height adds 0.09, a zone whose darkness differs by 0.1 only 0.01. Without it
// the 64 zones would drown the three shape features.
constexpr double kShapeWeight = 3;
// Marks drawn between and round numbers: matched, then left out.
constexpr int kNoDigit = -1;

// Right and bottom lie one past the last pixel, so a box from left 2 to right 5 covers columns 2,
// 3 and 4.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

using Features = std::vector<float>;

struct Template {
    int digit; // 0 to 9, or kNoDigit
    Features features;
};

// Rows are stored one after another without gaps. Nothing checks the range here, so callers must
// keep x and y inside the image.
std::uint8_t at(const RecognitionImage& image, int x, int y) {
    return image.grey[static_cast<std::size_t>(y) * image.width + x];
}

// The connected parts of ink inside the box, left to right.
std::vector<Box> inkParts(const RecognitionImage& image, Box within) {
    std::vector<bool> seen(static_cast<std::size_t>(image.width) * image.height);
    std::vector<Box> parts;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            const std::size_t start = static_cast<std::size_t>(y) * image.width + x;
            if (seen[start] || at(image, x, y) >= kInk) {
                continue;
            }
            Box part{x, y, x + 1, y + 1};
            std::vector<std::pair<int, int>> pending{{x, y}};
            // Marked when queued rather than when taken out, so that no pixel enters the list
            // twice.
            seen[start] = true;
            while (!pending.empty()) {
                // Copied by value, because pop_back would leave a reference to the last entry
                // dangling.
                const auto [px, py] = pending.back();
                pending.pop_back();
                part = {std::min(part.left, px), std::min(part.top, py),
                        std::max(part.right, px + 1), std::max(part.bottom, py + 1)};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        // Ink that runs across the edge of the box is cut there. The test also
                        // keeps the index below within the image, provided the box itself is.
                        if (nx < within.left || ny < within.top || nx >= within.right ||
                            ny >= within.bottom) {
                            continue;
                        }
                        const std::size_t next = static_cast<std::size_t>(ny) * image.width + nx;
                        if (!seen[next] && at(image, nx, ny) < kInk) {
                            seen[next] = true;
                            pending.emplace_back(nx, ny);
                        }
                    }
                }
            }
            // A lone pixel is dropped as a speck; two touching pixels already count as a part.
            if (part.width() * part.height() >= 2) {
                parts.push_back(part);
            }
        }
    }
    // The scan finds parts by their topmost row, so a tall glyph on the right can be found before
    // a low one on the left.
    std::ranges::sort(parts, {}, &Box::left);
    return parts;
}

// The list must not be empty, since front() has no element to return then; callers check first.
Box unionOf(const std::vector<Box>& parts) {
    Box all = parts.front();
    for (const Box& part : parts) {
        all = {std::min(all.left, part.left), std::min(all.top, part.top),
               std::max(all.right, part.right), std::max(all.bottom, part.bottom)};
    }
    return all;
}

// With a digit height of 20, a glyph 10 wide and 20 high standing on the baseline starts with 1.5,
// 3 and 0. The digit height must be above zero, as it divides all three.
Features featuresOf(const RecognitionImage& image, Box glyph, double digitHeight, double baseline) {
    const double width = glyph.width();
    const double height = glyph.height();
    Features features{static_cast<float>(kShapeWeight * width / digitHeight),
                      static_cast<float>(kShapeWeight * height / digitHeight),
                      static_cast<float>(kShapeWeight * (baseline - glyph.bottom) / digitHeight)};
    for (int zy = 0; zy < kZones; ++zy) {
        for (int zx = 0; zx < kZones; ++zx) {
            // Rounding the start down and the end up lets zones share pixels, so none is empty
            // even in a glyph narrower than the grid: at width 3, the zone with zx 2 covers
            // columns 0 and 1.
            const int top = glyph.top + static_cast<int>(zy * height / kZones);
            const int bottom = glyph.top + static_cast<int>(std::ceil((zy + 1) * height / kZones));
            const int left = glyph.left + static_cast<int>(zx * width / kZones);
            const int right = glyph.left + static_cast<int>(std::ceil((zx + 1) * width / kZones));
            double ink = 0;
            int count = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    ink += 255 - at(image, x, y);
                    ++count;
                }
            }
            features.push_back(count ? static_cast<float>(ink / count / 255) : 0.0f);
        }
    }
    return features;
}

RecognitionImage drawn(const QString& text, const QFont& font, int pixels) {
    QImage canvas(pixels * 4, pixels * 3, QImage::Format_Grayscale8);
    canvas.fill(255);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        QFont sized = font;
        sized.setPixelSize(pixels);
        painter.setFont(sized);
        painter.setPen(Qt::black);
        painter.drawText(QRect(pixels / 2, 0, pixels * 3, pixels * 3),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    RecognitionImage image{canvas.width(), canvas.height(), {}};
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar* row = canvas.constScanLine(y);
        image.grey.insert(image.grey.end(), row, row + canvas.width());
    }
    return image;
}

// The templates of one font at one size, drawn as the screen shows them (doubled from scale
// 1, or at scale 2).
void addTemplates(std::vector<Template>& templates, const QFont& font, int pixels, bool doubled_) {
    const auto glyph = [&](const QString& text) {
        RecognitionImage image = drawn(text, font, pixels);
        return doubled_ ? doubled(image) : image;
    };
    for (const char16_t zero : {u'\u0660', u'\u06F0'}) {
        const RecognitionImage one = glyph(QString(QChar(zero + 1)));
        const std::vector<Box> oneParts = inkParts(one, {0, 0, one.width, one.height});
        // Digit one supplies the height and baseline that the other glyphs are measured against.
        // If it leaves no ink, the font is given up at this size, including the digit range still
        // to come.
        if (oneParts.empty()) {
            return;
        }
        const double digitHeight = oneParts.front().height();
        const double baseline = oneParts.front().bottom;
        const auto add = [&](const QString& text, int digit) {
            const RecognitionImage image = glyph(text);
            const std::vector<Box> parts = inkParts(image, {0, 0, image.width, image.height});
            if (!parts.empty()) {
                templates.push_back(
                    {digit, featuresOf(image, unionOf(parts), digitHeight, baseline)});
            }
        };
        for (int digit = 0; digit < 10; ++digit) {
            add(QString(QChar(zero + digit)), digit);
        }
        for (const char* mark : {"(", ")", "[", "]", ".", "-", "\u060C"}) {
            add(QString::fromUtf8(mark), kNoDigit);
        }
    }
}

// Drawn once per process, in every installed font that writes Arabic; empty without Qt's
// application object.
const std::vector<Template>& templates() {
    // The first call settles the list for the whole process, even when it stays empty, so the
    // application object must exist before then.
    static std::vector<Template> all;
    static std::once_flag drawnOnce;
    std::call_once(drawnOnce, [] {
        if (!QGuiApplication::instance()) {
            return;
        }
        for (const QString& family : QFontDatabase::families(QFontDatabase::Arabic)) {
            const QFont font(family);
            for (const int pixels : {12, 16}) {
                addTemplates(all, font, pixels, true);
                addTemplates(all, font, 2 * pixels, false);
            }
        }
    });
    return all;
}

// The nearest template's digit, per digit the nearest of its templates.
int nearestDigit(const Features& features, const std::vector<Template>& candidates) {
    // Slot 0 belongs to kNoDigit and slot d + 1 to digit d, hence the 1 taken off at the end: a 7
    // is kept in slot 8 and comes back as 7.
    std::array<double, 11> nearest;
    nearest.fill(1e300);
    for (const Template& t : candidates) {
        double distance = 0;
        for (std::size_t i = 0; i < features.size(); ++i) {
            const double difference = features[i] - t.features[i];
            distance += difference * difference;
        }
        double& best = nearest[static_cast<std::size_t>(t.digit + 1)];
        best = std::min(best, distance);
    }
    return static_cast<int>(std::ranges::min_element(nearest) - nearest.begin()) - 1;
}

} // namespace

// Nothing is returned when there are no templates to compare with; an empty string means that the
// box held no ink or only marks.
std::optional<std::string> readArabicDigits(const RecognitionImage& image, PixelBox word) {
    const std::vector<Template>& known = templates();
    if (known.empty()) {
        return std::nullopt;
    }
    const Box within{std::clamp(word.left, 0, image.width), std::clamp(word.top, 0, image.height),
                     std::clamp(word.right, 0, image.width),
                     std::clamp(word.bottom, 0, image.height)};
    const std::vector<Box> ink = inkParts(image, within);
    if (ink.empty()) {
        return std::string();
    }
    // Parts above one another are one glyph (the two dots of a colon).
    std::vector<std::pair<Box, int>> glyphs; // box, parts in it
    for (const Box& part : ink) {
        if (!glyphs.empty()) {
            Box& last = glyphs.back().first;
            const int overlap = std::min(last.right, part.right) - std::max(last.left, part.left);
            // The parts must share more than half of the narrower one's width. For widths 3 and 5
            // the half rounds down to 1, so two shared columns join them.
            if (overlap > std::min(last.width(), part.width()) / 2) {
                last = unionOf({last, part});
                ++glyphs.back().second;
                continue;
            }
        }
        glyphs.emplace_back(part, 1);
    }
    // The digit height is the tallest glyph's, once the marks round the number are known.
    double digitHeight = 0;
    double baseline = 0;
    for (const auto& [glyph, parts] : glyphs) {
        digitHeight = std::max(digitHeight, static_cast<double>(glyph.height()));
        baseline = std::max(baseline, static_cast<double>(glyph.bottom));
    }
    std::string digits;
    // Brackets can be taller than the digits and spoil the first measure. With brackets 30 high
    // and digits 20 high, the first pass compares against 30, finds 20 among the digits, and the
    // second pass reads again with 20.
    for (int pass = 0; pass < 2; ++pass) {
        digits.clear();
        double digitsHeight = 0;
        double digitsBaseline = 0;
        for (const auto& [glyph, parts] : glyphs) {
            // At a digit height of 20, two dots spanning 14 fall below 18 and are a colon; a
            // taller pair is matched like any other glyph.
            if (parts == 2 && glyph.height() < 0.9 * digitHeight) {
                digits += ':';
                continue;
            }
            const int digit = nearestDigit(featuresOf(image, glyph, digitHeight, baseline), known);
            if (digit == kNoDigit) {
                continue;
            }
            digits += static_cast<char>('0' + digit);
            digitsHeight = std::max(digitsHeight, static_cast<double>(glyph.height()));
            digitsBaseline = std::max(digitsBaseline, static_cast<double>(glyph.bottom));
        }
        // Without a single digit there is no better height to try, and a height of zero would
        // become the divisor in featuresOf.
        if (digitsHeight == 0 || std::abs(digitsHeight - digitHeight) < 1) {
            break;
        }
        digitHeight = digitsHeight;
        baseline = digitsBaseline;
    }
    return digits;
}

} // namespace veltaro
