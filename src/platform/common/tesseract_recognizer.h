#pragma once

#include "platform/text_recognizer.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace veltaro {

struct ReadLine;
struct RecognitionImage;

// Tesseract 5 reading English and Arabic. One engine, started by the first recognition and
// kept; recognitions are serialised on it, so the object may be shared between threads.
// Lines that read as Arabic are read again with the Arabic script model when its data is
// installed, by a second engine started by the first such line and kept too.
class TesseractRecognizer final : public TextRecognizer {
  public:
    // TESSDATA_PREFIX when set, else the folder of the distribution's language data.
    static std::filesystem::path defaultDataDirectory();

    explicit TesseractRecognizer(std::filesystem::path dataDirectory = defaultDataDirectory());
    ~TesseractRecognizer() override;

    // "en-US" for the English data, "ar" and "ar-SA" for the Arabic data.
    Result<std::vector<std::string>> supportedLanguages() override;
    // Every installed language is read at once, whatever the options prefer: the engine
    // picks the language word by word.
    Result<std::vector<RecognizedLine>> recognize(const Image& image,
                                                  const RecognitionOptions& options) override;

  private:
    Result<tesseract::TessBaseAPI*> engine();
    // The line read again on its own with the Arabic script model when it reads as Arabic or
    // was read with little confidence; as it was otherwise.
    Result<ReadLine> readCloser(const RecognitionImage& prepared, int resolution,
                                const ReadLine& line);
    // Null when the Arabic script data is not installed.
    Result<tesseract::TessBaseAPI*> arabicScriptEngine();

    std::filesystem::path dataDirectory_;
    std::mutex mutex_;
    std::unique_ptr<tesseract::TessBaseAPI> engine_;
    std::unique_ptr<tesseract::TessBaseAPI> arabicScriptEngine_;
    bool singleThreaded_ = false;
};

} // namespace veltaro
