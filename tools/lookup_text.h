#pragma once

#include "core/utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

// Where an ill-formed byte stands: its line (from 1) and its offset in that line (from 0).
struct TextPosition {
    std::size_t line;
    std::size_t byteOffset;
};

// One text to look up, collected from pieces in bounded memory: it keeps only what the
// lookup reads (its first characters up to the lookup's limits, with what shows that the text
// went on; nothing once an ill-formed byte has been seen) but checks every byte as UTF-8.
class LookupText {
  public:
    void append(std::string_view bytes);
    // Ends the text; a sequence left unfinished is ill-formed.
    void finish();
    // Starts the next text.
    void clear();

    // The part of the text that decides the lookup; empty once the text is ill-formed.
    const std::string& kept() const { return kept_; }
    // The first ill-formed byte, with lines counted within this text.
    std::optional<TextPosition> firstInvalidByte() const;

  private:
    std::string kept_;
    bool keptIsComplete_ = false;
    std::size_t nextCompletenessCheck_ = initialCompletenessCheck;
    Utf8Validator validator_;
    std::size_t fed_ = 0;
    std::size_t lineFeeds_ = 0;
    std::size_t lineStart_ = 0;

    static constexpr std::size_t initialCompletenessCheck = 64 * 1024;

    void countLineFeeds(std::string_view bytes);
    void releaseKept();
    void dropWhatTheLookupDoesNotRead();
};

} // namespace veltaro
