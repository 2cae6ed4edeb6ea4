#include "platform/common/recognition_image.h"

#include <gtest/gtest.h>
#include <ostream>

namespace veltaro {
namespace {

Image filled(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
    }
    return image;
}

struct GreyCase {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const GreyCase& row, std::ostream* out) { *out << row.name; }
    Image image;
    int width;
    int height;
    std::uint8_t grey;
};

class PrepareForRecognition : public testing::TestWithParam<GreyCase> {};

TEST_P(PrepareForRecognition, GivesDarkOnLightGreyAtReadableSize) {
    const RecognitionImage prepared = prepareForRecognition(GetParam().image);
    EXPECT_EQ(prepared.width, GetParam().width);
    EXPECT_EQ(prepared.height, GetParam().height);
    ASSERT_EQ(prepared.grey.size(), static_cast<std::size_t>(prepared.width) * prepared.height);
    for (const std::uint8_t value : prepared.grey) {
        ASSERT_EQ(value, GetParam().grey);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, PrepareForRecognition,
    testing::Values(GreyCase{"LightSmallIsDoubled", filled(3, 2, 255, 255, 255), 6, 4, 255},
                    GreyCase{"DarkIsInverted", filled(2, 2, 0, 0, 0), 4, 4, 255},
                    GreyCase{"GreenWeighsMost", filled(1, 1, 0, 255, 0), 2, 2, 149},
                    GreyCase{"JustDarkerThanMiddleIsInverted", filled(1, 1, 127, 127, 127), 2, 2,
                             128},
                    GreyCase{"TallIsKeptAtSize", filled(1, kDoubledBelowHeight, 200, 200, 200), 1,
                             kDoubledBelowHeight, 200}),
    [](const auto& info) { return info.param.name; });

TEST(PrepareForRecognition, DoublingKeepsAnEdgeInPlace) {
    // Columns: black, white, white. Doubled: the edge falls between target columns 1 and 2.
    Image image = filled(3, 1, 255, 255, 255);
    image.rgba[0] = image.rgba[1] = image.rgba[2] = 0;
    const RecognitionImage prepared = prepareForRecognition(image);
    ASSERT_EQ(prepared.width, 6);
    const std::vector<std::uint8_t> row(prepared.grey.begin(), prepared.grey.begin() + 6);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0, 64, 191, 255, 255, 255}));
}

TEST(Cropped, KeepsThePixelsInsideTheBoxClampedToTheImage) {
    // A 4×3 image whose pixels count up row by row.
    RecognitionImage image{4, 3, {}};
    for (std::uint8_t i = 0; i < 12; ++i) {
        image.grey.push_back(i);
    }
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
