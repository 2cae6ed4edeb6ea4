#pragma once

#include "platform/geometry.h"
#include "platform/result.h"
#include "platform/screen_capture.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltaro {

struct RecognizedText {
    std::string text;
    float confidence = 0; // 0 to 1
    // Some of its characters (the digits of a number) could not be read with confidence: they
    // stand as "؟" in the text.
    bool unsure = false;
};

struct RecognizedLine {
    std::optional<RecognizedText> best; // the top candidate, if any
    Rect bounds;                        // normalised image space, origin at the lower left
};

struct RecognitionOptions {
    // BCP 47 tags in order of preference; none keeps the recogniser's default.
    std::optional<std::vector<std::string>> languages;
    bool automaticLanguageDetection = true;
    // Chooses, from the lines of a first and quicker reading, those to read again with more
    // care: the lines a lookup will use (indices into the lines given). Without it every line
    // is read with care. A line read again keeps its box, and its confidence is the larger of
    // its two readings'.
    std::function<std::vector<std::size_t>(const std::vector<RecognizedLine>&)> closerReading;
};

// On-device text recognition. Runs on a background thread.
class TextRecognizer {
  public:
    virtual ~TextRecognizer() = default;

    virtual Result<std::vector<std::string>> supportedLanguages() = 0;
    virtual Result<std::vector<RecognizedLine>> recognize(const Image& image,
                                                          const RecognitionOptions& options) = 0;
};

} // namespace veltaro
