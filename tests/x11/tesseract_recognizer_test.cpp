/*
 * Checks that text drawn into an image comes back from the recognizer as the right citations.
 * Several tests pass both the drawn line and the read line through citations() and compare the
 * outcomes, so a difference in spelling does not matter while the citation is the same. These
 * tests share one recognizer on the default data directory, made at first use and released by a
 * global test environment. The TesseractData tests also build their own, on a temporary folder
 * whose language files they choose.
 */
#include "core/lookup_input.h"
#include "platform/common/tesseract_recognizer.h"
#include "support/text_image.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace veltaro {
namespace {

namespace fs = std::filesystem;

// The titles of the citations the core finds in a text, or its message.
std::vector<std::string> citations(const std::string& text) {
    const Search search = LookupInput::parse(text, LookupSource::screen);
    // The parenthesis marks a message: tests that must tolerate lines without a citation look for
    // a leading '(' to tell it from a title.
    if (!search.referenceList()) {
        return {"(" + *search.message() + ")"};
    }
    std::vector<std::string> titles;
    for (const Reference& reference : *search.referenceList()) {
        titles.push_back(reference.title());
    }
    return titles;
}

// One engine for the whole run, as the application keeps one; released before Tesseract's
// own caches go at exit.
std::unique_ptr<TesseractRecognizer> shared;
TesseractRecognizer& recognizer() {
    if (!shared) {
        shared = std::make_unique<TesseractRecognizer>();
    }
    return *shared;
}
// Global environments are torn down after the last test but before main returns, thus ahead of the
// destruction of static objects.
class ReleaseRecognizer : public testing::Environment {
    void TearDown() override { shared.reset(); }
};
// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest owns the environment and deletes it.
const auto* const release = testing::AddGlobalTestEnvironment(new ReleaseRecognizer);

// One row of a parameterized test. `name` is the test's suffix in two suites, but in
// ArabicNumberOrNothing it is the line to draw.
struct FixtureCase {
    const char* name;
    // The row's name in test output, instead of its bytes.
    friend void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.name; }
    test::TextStyle style;
};

class RecognizeFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(RecognizeFixture, ReadsEveryCitationLineWithItsBox) {
    const std::vector<std::string> lines{"Quran 2:255", "Bukhari 1", "Sahih Muslim 1907",
                                         "البخاري ١"};
    // At 16 pixels each row is 32 high, so four lines take 128 of the 160 pixels and the rest
    // stays blank.
    const Image image = test::textImage(lines, GetParam().style, 400, 160);
    auto result = recognizer().recognize(image, {});
    ASSERT_TRUE(result) << result.error().message;
    // The loop indexes the result by the drawn lines, so the counts must agree before it starts.
    ASSERT_EQ(result.value().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecognizedLine& line = result.value()[i];
        ASSERT_TRUE(line.best);
        EXPECT_EQ(citations(line.best->text), citations(lines[i])) << line.best->text;
        EXPECT_GT(line.best->confidence, 0.5f);
        EXPECT_LE(line.best->confidence, 1.0f);
        // Rows of 32 pixels from the top, in a lower-left space.
        const double rowMiddle = 1 - (32.0 * i + 16) / 160;
        EXPECT_NEAR(line.bounds.midY(), rowMiddle, 0.05) << i;
        EXPECT_GT(line.bounds.minX(), 0);
        // Bounds are fractions of the image: 0.6 is 240 of its 400 pixels, which a box around the
        // whole row would exceed.
        EXPECT_LT(line.bounds.maxX(), 0.6);
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, RecognizeFixture,
                         testing::Values(FixtureCase{"Light", {"DejaVu Sans", 16, false}},
                                         FixtureCase{"Dark", {"DejaVu Sans", 16, true}}),
                         [](const auto& info) { return info.param.name; });

// A band as users' screens show it: a theme's colours, a tinted panel, the desktop or
// another window around the text. Each line is found whatever surrounds it.
class RecognizeOnScreen : public testing::TestWithParam<FixtureCase> {};

TEST_P(RecognizeOnScreen, FindsEveryCitationLine) {
    const std::vector<std::string> lines{"Quran 2:255", "Bukhari 1", "Sahih Muslim 1907"};
    const Image image = test::textImage(lines, GetParam().style, 780, 130);
    auto result = recognizer().recognize(image, {});
    ASSERT_TRUE(result) << result.error().message;
    std::vector<std::string> read;
    for (const RecognizedLine& line : result.value()) {
        for (const std::string& title : citations(line.best->text)) {
            // Extra lines that hold no citation are dropped, so stray marks read from the
            // surroundings do no harm. An extra, repeated or misplaced citation still fails the
            // comparison below.
            if (title.front() != '(') {
                read.push_back(title);
            }
        }
    }
    // Written out rather than derived with citations(), so this also fixes the full title that
    // "Bukhari 1" leads to.
    EXPECT_EQ(read,
              (std::vector<std::string>{"Quran 2:255", "Sahih al-Bukhari 1", "Sahih Muslim 1907"}));
}

// A panel is drawn as a window whose surroundings have the colour of the window around it.
INSTANTIATE_TEST_SUITE_P(
    Surroundings, RecognizeOnScreen,
    testing::Values(FixtureCase{"LightTextOnATintedPanelInADarkWindow",
                                {"DejaVu Serif", 13, false, "#c061cb", "#e0c3fc", "#2a1b3d", 300}},
                    FixtureCase{"AmberTextOnADarkPanelInALightWindow",
                                {"DejaVu Sans", 12, false, "#444444", "#ffd479", "#ffffff", 200}},
                    FixtureCase{"GreenTextOnAGreyPanelInATerminalTheme",
                                {"DejaVu Sans", 11, false, "#3c3f41", "#7fd87f", "#0c1a0c", 200}},
                    FixtureCase{"AWindowBesideADarkDesktop",
                                {"DejaVu Sans", 13, false, "#ffffff", "#1a5fb4", "#2e3436", 420}}),
    [](const auto& info) { return info.param.name; });

// Multi-digit Arabic-Indic numbers, each line alone in a band as the screen gives it.
class RecognizeArabicNumber : public testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(RecognizeArabicNumber, ReadsEveryDigit) {
    const auto [line, dark] = GetParam();
    // The image is exactly one row high, 2 * 16 = 32 pixels, with no blank band above or below it.
    const Image image = test::textImage({line}, {"DejaVu Sans", 16, dark}, 640, 32);
    auto result = recognizer().recognize(image, {});
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(result.value().size(), 1u);
    EXPECT_EQ(citations(result.value()[0].best->text), citations(line))
        << result.value()[0].best->text;
}

INSTANTIATE_TEST_SUITE_P(Lines, RecognizeArabicNumber,
                         testing::Combine(testing::Values("صحيح مسلم ١٩٠٧", "القرآن ٢:٢٥٥",
                                                          "النسائي ٣٠٧٠"),
                                          testing::Bool()),
                         [](const auto& info) {
                             // Combine varies its last generator fastest, so indexes 0 and 1 are
                             // the first line in light and dark, and index 2 starts the second
                             // line. The number stands in for the text because test names may hold
                             // only ASCII letters, digits and underscores.
                             return "Line" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "Dark" : "Light");
                         });

// Arabic-Indic numbers that the Arabic script model misreads with confidence ("مسلم ٢٥٦٤"
// became Sahih Muslim 2534): the line gives its own citation or none, never another one.
class ArabicNumberOrNothing : public testing::TestWithParam<FixtureCase> {};

TEST_P(ArabicNumberOrNothing, NeverGivesAnotherCitation) {
    const std::string line = GetParam().name;
    // The tallest row of these cases, 2 * 17 = 34 pixels, fits into the height of 40.
    const Image image = test::textImage({line}, GetParam().style, 480, 40);
    auto result = recognizer().recognize(image, {});
    ASSERT_TRUE(result) << result.error().message;
    // No lines at all is a pass too, since the loop then checks nothing.
    for (const RecognizedLine& read : result.value()) {
        const std::vector<std::string> found = citations(read.best->text);
        if (found.front().front() != '(') {
            EXPECT_EQ(found, citations(line)) << read.best->text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArabicNumberOrNothing,
    testing::Values(
        FixtureCase{"انظر البخاري ١٢٦٦", {"DejaVu Sans", 14, false, "#3584e4", "#ffffff"}},
        FixtureCase{"رواه صحيح البخاري ٦٤٤٩", {"DejaVu Sans", 17, false, "#3584e4", "#ffffff"}},
        FixtureCase{"الحديث في أبي داود ٧١٠ صحيح", {"KacstOne", 13}}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// Finding no text is a success with an empty list, not an error.
TEST(TesseractRecognizer, ReadsNothingFromABlankImage) {
    const Image blank = test::textImage({}, {}, 200, 60);
    auto result = recognizer().recognize(blank, {});
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_TRUE(result.value().empty());
}

TEST(TesseractRecognizer, RejectsAnImageWhosePixelsDoNotMatchItsSize) {
    // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes and gets 15. The default image must be refused with
    // the same message.
    for (const Image& image : {Image{}, Image{2, 2, std::vector<std::uint8_t>(15)}}) {
        auto result = recognizer().recognize(image, {});
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().message.find("do not match"), std::string::npos);
    }
}

// Gives each test an empty data folder, to which install() adds single languages, so the
// recognizer can be tried with less data than the machine has.
class TesseractData : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the folders of different tests apart.
        folder_ = fs::temp_directory_path() /
                  ("veltaro-tessdata-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    // Removing the folder deletes the symbolic links, not the installed files they point to.
    void TearDown() override { fs::remove_all(folder_); }
    void install(const char* code) {
        const fs::path name = std::string(code) + ".traineddata";
        // A link avoids copying the data. Creating it throws if the name is already there, so a
        // test installs each code once.
        fs::create_symlink(TesseractRecognizer::defaultDataDirectory() / name, folder_ / name);
    }
    fs::path folder_;
};

TEST_F(TesseractData, SupportedLanguagesFollowTheInstalledData) {
    // A new recognizer is built after each change to the folder, so no answer depends on one that
    // was made earlier.
    EXPECT_EQ(TesseractRecognizer(folder_).supportedLanguages().value(),
              std::vector<std::string>{});
    install("ara");
    EXPECT_EQ(TesseractRecognizer(folder_).supportedLanguages().value(),
              (std::vector<std::string>{"ar", "ar-SA"}));
    install("eng");
    // The order is fixed, not that of installation: English comes first although it was added
    // last.
    EXPECT_EQ(TesseractRecognizer(folder_).supportedLanguages().value(),
              (std::vector<std::string>{"en-US", "ar", "ar-SA"}));
    // The shared recognizer reads the default directory, so this needs both languages installed on
    // the machine.
    EXPECT_EQ(recognizer().supportedLanguages().value(),
              (std::vector<std::string>{"en-US", "ar", "ar-SA"}));
}

TEST_F(TesseractData, ArabicIsReadWithoutTheArabicScriptData) {
    install("eng");
    install("ara");
    const Image image = test::textImage({"البخاري ١"}, {}, 300, 32);
    // The recognizer is gone after this statement; the result is used without it.
    auto result = TesseractRecognizer(folder_).recognize(image, {});
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(result.value().size(), 1u);
    EXPECT_EQ(citations(result.value()[0].best->text), citations("البخاري ١"));
}

TEST_F(TesseractData, MissingOrUnusableDataIsAnError) {
    const Image image = test::textImage({"Bukhari 1"}, {}, 200, 40);
    const std::string missing = (folder_ / "missing").string();
    EXPECT_FALSE(TesseractRecognizer(missing).supportedLanguages());
    // The message must contain the path, so that a user can see which folder was looked for.
    EXPECT_NE(TesseractRecognizer(missing).recognize(image, {}).error().message.find(missing),
              std::string::npos);
    // Empty folder, then a language file that is not language data.
    const auto missingCause = [&](TesseractRecognizer& recognizer) {
        auto result = recognizer.recognize(image, {});
        return !result && result.error().cause == PlatformError::Cause::recognitionDataMissing;
    };
    // Named objects, because the lambda takes a non-const reference, to which a temporary cannot
    // bind.
    TesseractRecognizer noFolder(missing);
    EXPECT_TRUE(missingCause(noFolder));
    TesseractRecognizer empty(folder_);
    EXPECT_TRUE(missingCause(empty));
    { std::ofstream(folder_ / "eng.traineddata") << "not language data"; }
    // A file with the right name but unusable contents must report the same cause as a file that
    // is absent.
    TesseractRecognizer broken(folder_);
    EXPECT_TRUE(missingCause(broken));
    EXPECT_TRUE(missingCause(broken)); // and again: no half-started engine is kept
}

} // namespace
} // namespace veltaro
