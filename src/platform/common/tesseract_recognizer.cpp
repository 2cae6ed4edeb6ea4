#include "platform/common/tesseract_recognizer.h"

#include "platform/common/arabic_digits.h"
#include "platform/common/line_words.h"
#include "platform/common/recognition_image.h"

#include <algorithm>
#include <cstdlib>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace veltaro {

// A line as the engine read it, in pixels of the image it was given.
struct ReadLine {
    PixelBox box;
    float confidence = 0; // 0–1
    std::vector<LineWord> words;
    std::string text; // the words in logical order
    bool unsure = false;
};

namespace {

// Tesseract's model of the whole Arabic script. Unlike the Arabic language data, which knows
// only the Arabic-Indic digits zero and one, it reads every Arabic-Indic digit, so Arabic
// lines are read again with it.
constexpr const char* kArabicScriptCode = "Arabic";

// A line read with less confidence may be Arabic that the English and Arabic language data
// took for Latin letters ("ol all"): it is read again with the Arabic script model too, and
// the more confident reading is kept.
constexpr float kDoubtfulConfidence = 0.5f;

// Background round a line read again on its own, in pixels of the prepared image: the engine
// misreads glyphs that touch the image's edge.
constexpr int kLineMargin = 6;

bool hasData(const std::filesystem::path& folder, const std::string& code) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / (code + ".traineddata"), error);
}

struct LanguageData {
    const char* code; // the traineddata name
    std::vector<std::string> tags;
};

const std::vector<LanguageData>& knownLanguages() {
    static const std::vector<LanguageData> languages{{"eng", {"en-US"}}, {"ara", {"ar", "ar-SA"}}};
    return languages;
}

Result<std::vector<const LanguageData*>> installedLanguages(const std::filesystem::path& folder) {
    if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
        return PlatformError{"No Tesseract language data folder at " + folder.string(),
                             PlatformError::Cause::recognitionDataMissing};
    }
    std::vector<const LanguageData*> installed;
    for (const LanguageData& language : knownLanguages()) {
        if (hasData(folder, language.code)) {
            installed.push_back(&language);
        }
    }
    return installed;
}

Result<std::unique_ptr<tesseract::TessBaseAPI>> startEngine(const std::filesystem::path& folder,
                                                            const std::string& codes,
                                                            tesseract::PageSegMode mode) {
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // Citations are names and numbers, not dictionary words: the word lists only slow the
    // reading down (a fifth of it) and bend misread numbers towards words.
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values{"0", "0"};
    if (engine->Init(folder.c_str(), codes.c_str(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names,
                     &values, false) != 0) {
        return PlatformError{"Tesseract could not load " + codes + " from " + folder.string(),
                             PlatformError::Cause::recognitionDataMissing};
    }
    engine->SetPageSegMode(mode);
    // Its notes ("Empty page!!") are for Tesseract's own developers, not Veltaro's users.
    engine->SetVariable("debug_file", "/dev/null");
    return engine;
}

std::string text(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level) {
    const std::unique_ptr<char[]> text(iterator.GetUTF8Text(level));
    return text ? std::string(text.get()) : std::string();
}

PixelBox box(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level) {
    PixelBox box;
    iterator.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

std::vector<std::size_t> allIndices(std::size_t count) {
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        indices[i] = i;
    }
    return indices;
}

std::vector<ReadLine> lines(tesseract::ResultIterator& iterator) {
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    std::vector<ReadLine> result;
    iterator.Begin();
    if (iterator.Empty(RIL_WORD)) {
        return result;
    }
    do {
        ReadLine line{box(iterator, RIL_TEXTLINE),
                      std::clamp(iterator.Confidence(RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f),
                      {}};
        do {
            const PixelBox word = box(iterator, RIL_WORD);
            line.words.push_back({text(iterator, RIL_WORD), word.left, word.right});
        } while (iterator.Next(RIL_WORD) && !iterator.IsAtBeginningOf(RIL_TEXTLINE));
        result.push_back(std::move(line));
    } while (!iterator.Empty(RIL_WORD) && iterator.IsAtBeginningOf(RIL_TEXTLINE));
    return result;
}

Result<std::vector<ReadLine>> read(tesseract::TessBaseAPI& api, const RecognitionImage& image,
                                   int resolution) {
    api.SetImage(image.grey.data(), image.width, image.height, 1, image.width);
    api.SetSourceResolution(resolution);
    if (api.Recognize(nullptr) != 0) {
        api.Clear();
        return PlatformError{"Tesseract could not recognise the image"};
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(api.GetIterator());
    std::vector<ReadLine> result = iterator ? lines(*iterator) : std::vector<ReadLine>{};
    api.Clear();
    return result;
}

// The line read again on its own, on the crop round it, with a single-line engine. As it was
// when that reading has no words.
Result<ReadLine> readLineAgain(tesseract::TessBaseAPI& engine, const RecognitionImage& image,
                               int resolution, const ReadLine& line) {
    const PixelBox around{line.box.left - kLineMargin, line.box.top - kLineMargin,
                          line.box.right + kLineMargin, line.box.bottom + kLineMargin};
    const RecognitionImage part = cropped(image, around);
    if (part.width == 0 || part.height == 0) {
        return line;
    }
    auto again = read(engine, part, resolution);
    if (!again) {
        return again.error();
    }
    if (again.value().empty() || again.value().front().words.empty()) {
        return line;
    }
    ReadLine reading = line;
    reading.confidence = again.value().front().confidence;
    reading.words = std::move(again.value().front().words);
    const int offset = std::max(around.left, 0);
    for (LineWord& word : reading.words) {
        word.left += offset;
        word.right += offset;
    }
    return reading;
}

// Pixel box, upper-left origin, to normalised image space with a lower-left origin.
Rect normalised(const PixelBox& box, const RecognitionImage& image) {
    const double width = image.width;
    const double height = image.height;
    return {box.left / width, 1 - box.bottom / height, (box.right - box.left) / width,
            (box.bottom - box.top) / height};
}

// The number's digits as ASCII, with ':' between a surah and an ayah; other characters left
// out. Empty when it has no Arabic-Indic or Persian digit.
std::string arabicNumberDigits(std::string_view word) {
    std::string digits;
    bool arabic = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        const auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0u;
        if (c >= '0' && c <= '9') {
            digits += static_cast<char>(c);
        } else if (c == ':') {
            digits += ':';
        } else if ((c == 0xD9 && next >= 0xA0 && next <= 0xA9) ||
                   (c == 0xDB && next >= 0xB0 && next <= 0xB9)) {
            digits += static_cast<char>('0' + (next & 0x0F));
            arabic = true;
            ++i;
        }
    }
    return arabic ? digits : std::string();
}

// Numbers in Arabic-Indic or Persian digits are read a second time, by templates of the
// digits: where the two readings differ, the number stands as "؟" and the line is unsure. A
// wrong hadith or verse is worse than none.
void checkArabicNumbers(const RecognitionImage& prepared, ReadLine& line) {
    for (LineWord& word : line.words) {
        const std::string tesseract = arabicNumberDigits(recognisedWord(word.text));
        if (tesseract.empty()) {
            continue;
        }
        const std::optional<std::string> templates =
            readArabicDigits(prepared, {word.left, line.box.top - kLineMargin, word.right + 1,
                                        line.box.bottom + kLineMargin});
        if (templates && *templates != tesseract) {
            word.text = "\u061F";
            line.unsure = true;
        }
    }
}

} // namespace

std::filesystem::path TesseractRecognizer::defaultDataDirectory() {
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
        return prefix;
    }
    return "/usr/share/tesseract-ocr/5/tessdata";
}

TesseractRecognizer::TesseractRecognizer(std::filesystem::path dataDirectory)
    : dataDirectory_(std::move(dataDirectory)) {}

TesseractRecognizer::~TesseractRecognizer() = default;

Result<std::vector<std::string>> TesseractRecognizer::supportedLanguages() {
    auto installed = installedLanguages(dataDirectory_);
    if (!installed) {
        return installed.error();
    }
    std::vector<std::string> tags;
    for (const LanguageData* language : installed.value()) {
        tags.insert(tags.end(), language->tags.begin(), language->tags.end());
    }
    return tags;
}

Result<tesseract::TessBaseAPI*> TesseractRecognizer::engine() {
    if (engine_) {
        return engine_.get();
    }
    auto installed = installedLanguages(dataDirectory_);
    if (!installed) {
        return installed.error();
    }
    std::string codes;
    for (const LanguageData* language : installed.value()) {
        codes += (codes.empty() ? "" : "+") + std::string(language->code);
    }
    if (codes.empty()) {
        return PlatformError{"No English or Arabic Tesseract language data in " +
                                 dataDirectory_.string(),
                             PlatformError::Cause::recognitionDataMissing};
    }
    // Tesseract's OpenMP threads cost more than they win on a small image. The OpenMP
    // runtime read its environment when it was loaded, so unless the user chose a limit,
    // recognitions also confine their own thread to one (see recognize()).
    singleThreaded_ = std::getenv("OMP_THREAD_LIMIT") == nullptr;
    setenv("OMP_THREAD_LIMIT", "1", 0);
    auto engine = startEngine(dataDirectory_, codes, tesseract::PSM_AUTO);
    if (!engine) {
        return engine.error();
    }
    engine_ = std::move(engine.value());
    return engine_.get();
}

Result<tesseract::TessBaseAPI*> TesseractRecognizer::arabicScriptEngine() {
    if (arabicScriptEngine_ || !hasData(dataDirectory_, kArabicScriptCode)) {
        return arabicScriptEngine_.get();
    }
    auto engine = startEngine(dataDirectory_, kArabicScriptCode, tesseract::PSM_SINGLE_LINE);
    if (!engine) {
        return engine.error();
    }
    arabicScriptEngine_ = std::move(engine.value());
    return arabicScriptEngine_.get();
}

Result<std::vector<RecognizedLine>>
TesseractRecognizer::recognize(const Image& image, const RecognitionOptions& options) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return PlatformError{"The image to recognise is empty or its pixels do not match its size"};
    }
    const std::lock_guard lock(mutex_);
    auto engine = this->engine();
    if (!engine) {
        return engine.error();
    }
    if (singleThreaded_) {
        // No active parallel region on this thread: every one runs on it alone.
        omp_set_max_active_levels(0);
    }
    // Screen text at scale 1 is too small to read well: such a band is doubled. Screen pixels
    // are about 96 per inch, so either way the image has about 192.
    RecognitionImage prepared = prepareForRecognition(image);
    if (image.height < kScaleTwoFromHeight) {
        prepared = doubled(prepared);
    }
    const int resolution = 192;
    auto lines = read(*engine.value(), prepared, resolution);
    if (!lines) {
        return lines.error();
    }
    std::erase_if(lines.value(), [](ReadLine& line) {
        line.text = logicalLineText(line.words);
        return line.text.empty();
    });
    std::vector<RecognizedLine> result;
    for (const ReadLine& line : lines.value()) {
        result.push_back(
            {RecognizedText{line.text, line.confidence}, normalised(line.box, prepared)});
    }
    const std::vector<std::size_t> closer =
        options.closerReading ? options.closerReading(result) : allIndices(result.size());
    for (const std::size_t index : closer) {
        if (index >= result.size()) {
            continue;
        }
        auto again = readCloser(prepared, resolution, lines.value()[index]);
        if (!again) {
            return again.error();
        }
        if (std::string text = logicalLineText(again.value().words); !text.empty()) {
            result[index].best = RecognizedText{
                std::move(text), std::max(again.value().confidence, result[index].best->confidence),
                again.value().unsure};
        }
    }
    return result;
}

Result<ReadLine> TesseractRecognizer::readCloser(const RecognitionImage& prepared, int resolution,
                                                 const ReadLine& line) {
    const bool rightToLeft = isRightToLeftLine(line.words);
    if (!rightToLeft && line.confidence >= kDoubtfulConfidence) {
        return line;
    }
    auto arabic = arabicScriptEngine();
    if (!arabic) {
        return arabic.error();
    }
    if (!arabic.value()) {
        return line;
    }
    auto again = readLineAgain(*arabic.value(), prepared, resolution, line);
    if (!again || !(rightToLeft || again.value().confidence > line.confidence)) {
        return again ? Result<ReadLine>(line) : again;
    }
    checkArabicNumbers(prepared, again.value());
    return again;
}

} // namespace veltaro
