#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltaro {

// UTF-8 to UTF-16; every ill-formed sequence becomes U+FFFD. With `byteOffsets`, it is
// filled with the offset in the UTF-8 text of every code unit of the result, and one more
// entry, the size of the UTF-8 text.
std::u16string toUtf16(std::string_view utf8, std::vector<std::size_t>* byteOffsets = nullptr);

// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// Checks UTF-8 that arrives in pieces. The offset of an ill-formed sequence is that of its
// first byte, counted from the start of everything fed.
class Utf8Validator {
  public:
    void feed(std::string_view bytes);
    // Ends the text: a sequence left unfinished is ill-formed.
    void finish();
    std::optional<std::size_t> firstInvalidByte() const { return firstInvalid_; }

  private:
    std::size_t offset_ = 0;
    std::size_t sequenceStart_ = 0;
    int continuationsLeft_ = 0;
    unsigned char nextLow_ = 0x80;
    unsigned char nextHigh_ = 0xBF;
    std::optional<std::size_t> firstInvalid_;

    void startSequence(unsigned char lead);
};

// The offset of the first byte of the first ill-formed sequence, or nothing for valid UTF-8.
std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view bytes);

} // namespace veltaro
