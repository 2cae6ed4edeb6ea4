/*
 * Turns a picture of text into lines with bounds and a confidence, using one Tesseract engine that
 * is loaded on first use and then kept. A recognition checks the pixels, takes the mutex, gets the
 * engine, hands it a grey copy of the image and walks the result word by word. The installed
 * language files decide both which tags are reported and which languages the engine loads.
 * Failures come back as a PlatformError in the Result.
 */
#include "platform/x11/tesseract_recognizer.h"

#include "platform/x11/line_words.h"
#include "platform/x11/recognition_image.h"

#include <algorithm>
#include <cstdlib>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace veltaro {

namespace {

// Ties one Tesseract language file to the language tags it serves. The tags are what callers see,
// while the code is used for the file name and for Init.
struct LanguageData {
    const char* code; // the traineddata name
    std::vector<std::string> tags;
};

const std::vector<LanguageData>& knownLanguages() {
    // Static, so the LanguageData pointers that installedLanguages() hands out stay valid for the
    // life of the program.
    static const std::vector<LanguageData> languages{{"eng", {"en-US"}}, {"ara", {"ar", "ar-SA"}}};
    return languages;
}

// Lists the known languages whose file is in the folder, in the order of knownLanguages(). A
// missing folder is an error, but a folder without a known file gives an empty list, which
// engine() turns into an error of its own. With the error_code overloads a file system failure
// counts as absent instead of throwing.
Result<std::vector<const LanguageData*>> installedLanguages(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return PlatformError{"No Tesseract language data folder at " + folder.string()};
    }
    std::vector<const LanguageData*> installed;
    for (const LanguageData& language : knownLanguages()) {
        if (std::filesystem::is_regular_file(folder / (std::string(language.code) + ".traineddata"),
                                             error)) {
            installed.push_back(&language);
        }
    }
    return installed;
}

std::string text(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level) {
    // GetUTF8Text returns an array made with new[] that the caller must free, hence the char[]
    // form. Null becomes an empty string.
    const std::unique_ptr<char[]> text(iterator.GetUTF8Text(level));
    return text ? std::string(text.get()) : std::string();
}

// Pixel box, upper-left origin, to normalised image space with a lower-left origin.
Rect normalised(int left, int top, int right, int bottom, const RecognitionImage& image) {
    // As doubles, so that the divisions below keep their fractions. In a 200 by 100 image the box
    // 20, 10, 120, 30 becomes 0.1, 0.7, 0.5, 0.2: the lower edge at 30 from the top lies 0.7 above
    // the bottom.
    const double width = image.width;
    const double height = image.height;
    return {left / width, 1 - bottom / height, (right - left) / width, (bottom - top) / height};
}

// Collects the text lines of a recognised page. The iterator is shared by both loops: the inner
// one moves it through the words of a line and leaves it on the first word of the next line or at
// the end of the page, so the outer one must not advance it.
std::vector<RecognizedLine> lines(tesseract::ResultIterator& iterator,
                                  const RecognitionImage& image) {
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    std::vector<RecognizedLine> result;
    iterator.Begin();
    if (iterator.Empty(RIL_WORD)) {
        return result;
    }
    do {
        RecognizedLine line;
        int left = 0, top = 0, right = 0, bottom = 0;
        // The line's box and confidence are read before the word loop, which moves the iterator
        // off this line.
        iterator.BoundingBox(RIL_TEXTLINE, &left, &top, &right, &bottom);
        line.bounds = normalised(left, top, right, bottom, image);
        // Tesseract gives percent: 87.5 becomes 0.875.
        const float confidence = std::clamp(iterator.Confidence(RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);

        std::vector<LineWord> words;
        do {
            int wordLeft = 0, wordTop = 0, wordRight = 0, wordBottom = 0;
            iterator.BoundingBox(RIL_WORD, &wordLeft, &wordTop, &wordRight, &wordBottom);
            words.push_back({text(iterator, RIL_WORD), wordLeft, wordRight});
        } while (iterator.Next(RIL_WORD) && !iterator.IsAtBeginningOf(RIL_TEXTLINE));

        std::string lineText = logicalLineText(std::move(words));
        // A line without text is dropped, so each returned line has a best reading.
        if (!lineText.empty()) {
            line.best = RecognizedText{std::move(lineText), confidence};
            result.push_back(std::move(line));
        }
    } while (!iterator.Empty(RIL_WORD) && iterator.IsAtBeginningOf(RIL_TEXTLINE));
    return result;
}

} // namespace

std::filesystem::path TesseractRecognizer::defaultDataDirectory() {
    // A TESSDATA_PREFIX that is set but empty counts as unset.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
        return prefix;
    }
    return "/usr/share/tesseract-ocr/5/tessdata";
}

TesseractRecognizer::TesseractRecognizer(std::filesystem::path dataDirectory)
    : dataDirectory_(std::move(dataDirectory)) {}

TesseractRecognizer::~TesseractRecognizer() = default;

// Looks at the folder on each call and leaves the engine alone. A language file added after the
// engine was loaded therefore shows up here, though the engine keeps the languages it started
// with.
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

// Returns the kept engine or loads it. recognize() calls this with the mutex held, and engine_
// keeps ownership of the returned pointer. After a failure engine_ is still empty, so the next
// call tries again.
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
        // With both files installed this builds "eng+ara", the form in which Init takes several
        // languages.
        codes += (codes.empty() ? "" : "+") + std::string(language->code);
    }
    if (codes.empty()) {
        return PlatformError{"No English or Arabic Tesseract language data in " +
                             dataDirectory_.string()};
    }
    // Tesseract's OpenMP threads cost more than they win on a small image. The OpenMP
    // runtime read its environment when it was loaded, so unless the user chose a limit,
    // recognitions also confine their own thread to one (see recognize()).
    singleThreaded_ = std::getenv("OMP_THREAD_LIMIT") == nullptr;
    // The last argument 0 leaves a limit that the user has set in place.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // Init returns 0 on success. The engine moves into engine_ only after that, so a half-loaded
    // one is never kept.
    if (engine->Init(dataDirectory_.c_str(), codes.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        return PlatformError{"Tesseract could not load " + codes + " from " +
                             dataDirectory_.string()};
    }
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine_ = std::move(engine);
    return engine_.get();
}

Result<std::vector<RecognizedLine>> TesseractRecognizer::recognize(const Image& image,
                                                                   const RecognitionOptions&) {
    // Four bytes per pixel: a 10 by 5 image must have 200. The cast comes first so that the
    // product is not computed as an int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return PlatformError{"The image to recognise is empty or its pixels do not match its size"};
    }
    // Held to the end: the engine keeps the image and its results between SetImage and Clear, so
    // two recognitions must not mix.
    const std::lock_guard lock(mutex_);
    auto engine = this->engine();
    if (!engine) {
        return engine.error();
    }
    tesseract::TessBaseAPI& api = *engine.value();
    if (singleThreaded_) {
        // No active parallel region on this thread: every one runs on it alone.
        omp_set_max_active_levels(0);
    }
    const RecognitionImage prepared = prepareForRecognition(image);
    // One byte per pixel, and rows of exactly width bytes because the grey image has no padding.
    api.SetImage(prepared.grey.data(), prepared.width, prepared.height, 1, prepared.width);
    // Screen pixels are about 96 per inch; doubling them makes them 192.
    api.SetSourceResolution(96 * prepared.width / image.width);
    if (api.Recognize(nullptr) != 0) {
        api.Clear();
        return PlatformError{"Tesseract could not recognise the image"};
    }
    const std::unique_ptr<tesseract::ResultIterator> iterator(api.GetIterator());
    std::vector<RecognizedLine> result =
        iterator ? lines(*iterator, prepared) : std::vector<RecognizedLine>{};
    // The lines hold their own strings by now. Clear drops the image and results but keeps the
    // loaded languages for the next call.
    api.Clear();
    return result;
}

} // namespace veltaro
