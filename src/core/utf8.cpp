#include "core/utf8.h"

#include <unicode/unistr.h>

namespace veltaro {

std::u16string toUtf16(std::string_view utf8) {
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

std::string toUtf8(std::u16string_view utf16) {
    std::string utf8;
    icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(utf8);
    return utf8;
}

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

void Utf8Validator::feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && !firstInvalid_; ++i, ++offset_) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (continuationsLeft_ == 0) {
            startSequence(byte);
        } else if (byte >= nextLow_ && byte <= nextHigh_) {
            --continuationsLeft_;
            nextLow_ = 0x80;
            nextHigh_ = 0xBF;
        } else {
            firstInvalid_ = sequenceStart_;
        }
    }
}

void Utf8Validator::finish() {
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
