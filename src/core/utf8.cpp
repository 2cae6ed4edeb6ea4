/*
 * Converts between UTF-8 and UTF-16 and finds where a text stops being valid UTF-8. The
 * conversions replace ill-formed input with U+FFFD, while the validator reports it. The validator
 * keeps its position and any half-read sequence between feed calls, so a text may come in pieces
 * cut anywhere; finish must follow the last piece to catch a sequence left open.
 */
#include "core/utf8.h"

#include <cstdint>
#include <cstring>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace veltaro {

// Appends to `byteOffsets` the starting byte of each code unit's character, then the text's length
// as an end mark. The bytes C3 A9 31 give 0, 2, 3; a four-byte character alone gives 0, 0, 4, one
// entry for each surrogate.
std::u16string toUtf16(std::string_view utf8, std::vector<std::size_t>* byteOffsets) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int64_t>(utf8.size());
    // No sequence gives more code units than it has bytes.
    std::u16string utf16(utf8.size(), u'\0');
    std::size_t written = 0;
    if (byteOffsets) {
        byteOffsets->reserve(byteOffsets->size() + utf8.size() + 1);
    }
    for (int64_t i = 0; i < length;) {
        const int64_t start = i;
        UChar32 c = bytes[i];
        if (c < 0x80) {
            ++i;
        } else {
            U8_NEXT_OR_FFFD(bytes, i, length, c);
        }
        if (byteOffsets) {
            byteOffsets->push_back(static_cast<std::size_t>(start));
        }
        if (c <= 0xFFFF) {
            utf16[written++] = static_cast<char16_t>(c);
        } else {
            utf16[written++] = U16_LEAD(c);
            utf16[written++] = U16_TRAIL(c);
            if (byteOffsets) {
                byteOffsets->push_back(static_cast<std::size_t>(start));
            }
        }
    }
    utf16.resize(written);
    if (byteOffsets) {
        byteOffsets->push_back(utf8.size());
    }
    return utf16;
}

// An unpaired surrogate comes out as U+FFFD.
std::string toUtf8(std::u16string_view utf16) {
    std::string utf8;
    icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(utf8);
    return utf8;
}

// Sets how many continuation bytes must follow and the range allowed for the next one. 80 to C1
// and F5 to FF cannot lead a sequence, so they are invalid at once.
void Utf8Validator::startSequence(unsigned char lead) {
    sequenceStart_ = offset_;
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    if (lead < 0x80) {
        continuationsLeft_ = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        continuationsLeft_ = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationsLeft_ = 2;
        nextLow_ = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        nextHigh_ = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationsLeft_ = 3;
        nextLow_ = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        nextHigh_ = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        firstInvalid_ = offset_;
    }
}

// ASCII between sequences needs no state: it is passed eight bytes at a time.
void Utf8Validator::feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && !firstInvalid_; ++i, ++offset_) {
        if (continuationsLeft_ == 0) {
            std::uint64_t word;
            // A byte is ASCII when its top bit is clear, so one mask tests eight. Of eleven ASCII
            // bytes this passes eight and leaves three to the byte-wise path below.
            while (i + sizeof word <= bytes.size() &&
                   (std::memcpy(&word, bytes.data() + i, sizeof word),
                    word & 0x8080808080808080u) == 0) {
                i += sizeof word;
                offset_ += sizeof word;
            }
            // Without this the read below would go past the end.
            if (i == bytes.size()) {
                break;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (continuationsLeft_ == 0 && byte < 0x80) {
            continue;
        }
        if (continuationsLeft_ == 0) {
            startSequence(byte);
        } else if (byte >= nextLow_ && byte <= nextHigh_) {
            --continuationsLeft_;
            // The narrower ranges hold for the first continuation byte only.
            nextLow_ = 0x80;
            nextHigh_ = 0xBF;
        } else {
            // The error is placed at the lead byte: ED A0 fails at A0 but gives the offset of ED.
            // Later input is then ignored.
            firstInvalid_ = sequenceStart_;
        }
    }
}

void Utf8Validator::finish() {
    // E2 82 with nothing after it is reported at E2.
    if (continuationsLeft_ > 0 && !firstInvalid_) {
        firstInvalid_ = sequenceStart_;
    }
}

std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view bytes) {
    Utf8Validator validator;
    validator.feed(bytes);
    validator.finish();
    return validator.firstInvalidByte();
}

} // namespace veltaro
