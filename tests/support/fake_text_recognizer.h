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
        if (afterRecognition) {
            afterRecognition();
        }
        return lines;
    }

    Result<std::vector<std::string>> supported = std::vector<std::string>{"en-US", "ar-SA"};
    Result<std::vector<RecognizedLine>> lines = std::vector<RecognizedLine>{};
    std::optional<RecognitionOptions> usedOptions;
    std::function<void()> afterRecognition;
};

} // namespace veltaro
