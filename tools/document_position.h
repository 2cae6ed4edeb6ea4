#pragma once

#include <cstddef>
#include <string_view>

namespace veltaro {

// Where the next byte of a document stands: its byte offset, its line (from 1, lines end at
// a line feed) and its column (from 1, in characters: every byte that does not continue a
// UTF-8 sequence counts one).
class DocumentPosition {
  public:
    void advance(std::string_view bytes);

    std::size_t offset() const { return offset_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    // The position of an earlier byte of the character that the last bytes began: from
    // there on they are the lead and continuation bytes of one character.
    DocumentPosition atStartOfCharacter(std::size_t earlierOffset) const;

  private:
    std::size_t offset_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

} // namespace veltaro
