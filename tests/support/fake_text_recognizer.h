#pragma once

#include "platform/text_recognizer.h"

#include <functional>
#include <optional>

namespace veltaro {

class FakeTextRecognizer : public TextRecognizer {
  public:
    Result<std::vector<std::string>> supportedLanguages() override { return supported; }
    Result<std::vector<RecognizedLine>> recognize(const Image&,
                                                  const RecognitionOptions& options) override {
        usedOptions = options;
        if (options.closerReading && lines) {
            readCloser = options.closerReading(lines.value());
        }
        if (afterRecognition) {
            afterRecognition();
        }
        return lines;
    }

    Result<std::vector<std::string>> supported = std::vector<std::string>{"en-US", "ar-SA"};
    Result<std::vector<RecognizedLine>> lines = std::vector<RecognizedLine>{};
    std::optional<RecognitionOptions> usedOptions;
    // The lines the caller chose to have read with more care.
    std::optional<std::vector<std::size_t>> readCloser;
    std::function<void()> afterRecognition;
};

} // namespace veltaro
