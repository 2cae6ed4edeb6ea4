/*
 * Feeds small painted images to prepareForRecognition, doubled and cropped and compares the grey
 * pixels that come back. Preparation has to turn any background into pure white and text into near
 * black at an unchanged size, whatever the theme, and also where two themes share one image. The
 * inputs are RGBA with four bytes per pixel, the results hold one grey byte per pixel, and both
 * are stored row by row, which the index sums in the helpers rely on.
 */
#include "platform/common/recognition_image.h"

#include <gtest/gtest.h>
#include <ostream>

namespace veltaro {
namespace {

// Appends one opaque pixel at a time, so rgba ends up with width * height * 4 bytes: 3 by 2 gives
// 24. A width or height of zero gives an empty buffer.
Image filled(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
    }
    return image;
}

struct SizeCase {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }
    Image image;
    int width;
    int height;
};

class PrepareForRecognition : public testing::TestWithParam<SizeCase> {};

TEST_P(PrepareForRecognition, GivesAnImageOfOneColourAsWhiteAtItsSize) {
    // An image of one colour has no text, so even a black one has to come out as background.
    const RecognitionImage prepared = prepareForRecognition(GetParam().image);
    EXPECT_EQ(prepared.width, GetParam().width);
    EXPECT_EQ(prepared.height, GetParam().height);
    // One byte per pixel with no padding between rows. The check comes before the loop because an
    // empty buffer would pass the loop without testing anything.
    ASSERT_EQ(prepared.grey.size(), static_cast<std::size_t>(prepared.width) * prepared.height);
    for (const std::uint8_t value : prepared.grey) {
        ASSERT_EQ(value, 255);
    }
}

// The expected size equals the input size in each row, also for the image that is exactly
// kScaleTwoFromHeight high: preparation itself does not shrink or enlarge it.
INSTANTIATE_TEST_SUITE_P(
    Images, PrepareForRecognition,
    testing::Values(SizeCase{"Light", filled(3, 2, 255, 255, 255), 3, 2},
                    SizeCase{"DarkIsBackgroundToo", filled(2, 2, 0, 0, 0), 2, 2},
                    SizeCase{"AnyColourIsBackground", filled(1, 1, 0, 255, 0), 1, 1},
                    SizeCase{"TallFromScaleTwo", filled(1, kScaleTwoFromHeight, 200, 200, 200), 1,
                             kScaleTwoFromHeight}),
    [](const auto& info) { return info.param.name; });

struct Colour {
    std::uint8_t red, green, blue;
};

// Paints a bar of text colour, 2 pixels wide and 10 high, with its left edge at x.
void paintBar(Image& image, int x, Colour colour) {
    // Covers rows 5 to 14, so the image has to be at least 15 pixels high and x + 2 wide.
    for (int y = 5; y < 15; ++y) {
        for (const int column : {x, x + 1}) {
            // Four bytes per pixel: in an image 20 wide, column 9 of row 5 starts at byte (5 * 20
            // + 9) * 4 = 436. The cast makes the sum run in size_t. The fourth byte, alpha, keeps
            // the 255 that filled gave it.
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + column) * 4];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

// No factor of four here, since the prepared image has a single byte per pixel.
std::uint8_t preparedAt(const RecognitionImage& prepared, int x, int y) {
    return prepared.grey[static_cast<std::size_t>(y) * prepared.width + x];
}

struct ContrastCase {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const ContrastCase& row, std::ostream* out) { *out << row.name; }
    Colour background;
    Colour text;
};

class TextContrast : public testing::TestWithParam<ContrastCase> {};

TEST_P(TextContrast, TextOfAnyThemeComesOutDarkOnWhite) {
    const auto [name, background, text] = GetParam();
    Image image = filled(20, 20, background.red, background.green, background.blue);
    paintBar(image, 9, text);
    const RecognitionImage prepared = prepareForRecognition(image);
    // The bar covers columns 9 and 10 in rows 5 to 14, so the first two points lie on text and the
    // last two on background. Text may be as light as 32, but the background has to be exactly
    // white.
    EXPECT_LE(preparedAt(prepared, 9, 9), 32);
    EXPECT_LE(preparedAt(prepared, 10, 12), 32);
    EXPECT_EQ(preparedAt(prepared, 2, 2), 255);
    EXPECT_EQ(preparedAt(prepared, 15, 9), 255);
}

// The last row has equal lightness by the common weights of 0.299 for red and 0.587 for green: 200
// * 0.299 = 59.8 and 102 * 0.587 = 59.9. A conversion to plain grey would merge the text with its
// background.
INSTANTIATE_TEST_SUITE_P(
    Themes, TextContrast,
    testing::Values(ContrastCase{"DarkOnLight", {255, 255, 255}, {0, 0, 0}},
                    ContrastCase{"LightOnDark", {36, 36, 36}, {238, 238, 238}},
                    ContrastCase{"BlueOnTintedPanel", {232, 240, 254}, {26, 95, 180}},
                    ContrastCase{"WhiteOnPurplePanel", {192, 97, 203}, {255, 255, 255}},
                    ContrastCase{"GreyOnGrey", {154, 153, 150}, {80, 80, 80}},
                    // As light as each other: only the hue tells them apart.
                    ContrastCase{"RedOnGreenOfEqualLightness", {0, 102, 0}, {200, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(TextContrast, EachPartOfTheBandKeepsItsOwnPolarity) {
    // A dark desktop with light text fills most of the band; beside it a white window shows
    // dark text. The mean of the band is dark, yet the window's text stays dark too.
    Image image = filled(40, 20, 46, 52, 54);
    // The white window takes columns 30 to 39, a quarter of the width. One polarity chosen from
    // the mean would treat the whole image as dark and turn the window's text light.
    for (int y = 0; y < 20; ++y) {
        for (int x = 30; x < 40; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * 40 + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
        }
    }
    paintBar(image, 10, {230, 230, 230});
    paintBar(image, 34, {20, 20, 20});
    const RecognitionImage prepared = prepareForRecognition(image);
    // Column 10 is light text on the dark part and column 34 dark text on the white part; both
    // have to come out dark.
    for (const int x : {10, 34}) {
        EXPECT_LE(preparedAt(prepared, x, 9), 32) << x;
    }
    // Columns 3 and 20 are desktop, on either side of its bar, and column 38 is window to the
    // right of the other bar.
    for (const int x : {3, 20, 38}) {
        EXPECT_EQ(preparedAt(prepared, x, 9), 255) << x;
    }
}

TEST(Doubled, KeepsAnEdgeInPlace) {
    // Columns: black, white, white. Doubled: the edge falls between target columns 1 and 2.
    const RecognitionImage image{3, 1, {0, 255, 255}};
    // The expected values are those of sampling between pixel centres: target column 1 lies a
    // quarter of the way from black to white, 0.25 * 255 = 64 rounded, and column 2 three
    // quarters, 191. Plain repetition would give 0, 0, 255, 255 instead.
    const RecognitionImage twice = doubled(image);
    ASSERT_EQ(std::pair(twice.width, twice.height), std::pair(6, 2));
    const std::vector<std::uint8_t> row(twice.grey.begin(), twice.grey.begin() + 6);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0, 64, 191, 255, 255, 255}));
}

TEST(Cropped, KeepsThePixelsInsideTheBoxClampedToTheImage) {
    // A 4×3 image whose pixels count up row by row.
    RecognitionImage image{4, 3, {}};
    // The pixel at column x of row y holds 4 * y + x, so an expected value tells where it came
    // from: 6 is column 2 of row 1.
    for (std::uint8_t i = 0; i < 12; ++i) {
        image.grey.push_back(i);
    }
    // A box is left, top, right, bottom, with right and bottom outside it: {1, 1, 3, 3} keeps
    // columns 1 and 2 of rows 1 and 2. {-5, -5, 1, 2} is cut to column 0 of rows 0 and 1. A box
    // wholly to the right keeps its height of 3 with width 0, and an inverted one gives 0 by 0;
    // neither has a negative size.
    const std::vector<std::pair<PixelBox, RecognitionImage>> cases{
        {{1, 1, 3, 3}, {2, 2, {5, 6, 9, 10}}},
        {{-5, -5, 1, 2}, {1, 2, {0, 4}}},
        {{3, 2, 9, 9}, {1, 1, {11}}},
        {{0, 0, 4, 3}, image},
        {{5, 0, 9, 3}, {0, 3, {}}},
        {{2, 2, 1, 1}, {0, 0, {}}},
    };
    for (const auto& [box, expected] : cases) {
        const RecognitionImage part = cropped(image, box);
        EXPECT_EQ(part.width, expected.width) << box.left << "," << box.top;
        EXPECT_EQ(part.height, expected.height) << box.left << "," << box.top;
        EXPECT_EQ(part.grey, expected.grey) << box.left << "," << box.top;
    }
}

} // namespace
} // namespace veltaro
