/*
 * Cuts text to a number of grapheme clusters without splitting one. The UTF-8 overload converts to
 * UTF-16 and hands over to the other, which takes its length from the thread's break iterator. An
 * ICU failure aborts the process.
 */
#include "core/graphemes.h"

#include "core/utf8.h"

#include <cstdlib>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace veltaro {

namespace {

// A break iterator is not thread-safe; each thread keeps its own.
icu::BreakIterator& characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created{
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)};
        if (U_FAILURE(status)) {
            std::abort();
        }
        return created;
    }();
    return *iterator;
}

} // namespace

std::size_t graphemePrefixLength(std::u16string_view text, std::size_t limit) {
    // A cluster has at least one code unit, so a text this short cannot exceed the limit.
    if (text.size() <= limit) {
        return text.size();
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext =
        utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    auto& breaks = characterBreaks();
    breaks.setText(utext, status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    int32_t end = breaks.first();
    for (std::size_t count = 0; count < limit && end != icu::BreakIterator::DONE; ++count) {
        end = breaks.next();
    }
    utext_close(utext);
    return end == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(end);
}

std::u16string_view cutToGraphemes(std::u16string_view text, std::size_t limit) {
    return text.substr(0, graphemePrefixLength(text, limit));
}

std::string cutToGraphemes(std::string_view utf8, std::size_t limit) {
    if (utf8.size() <= limit) {
        return std::string{utf8};
    }
    const auto utf16 = toUtf16(utf8);
    const auto cut = cutToGraphemes(std::u16string_view{utf16}, limit);
    // An uncut text returns its original bytes, ill-formed ones included, instead of a re-encoded
    // copy.
    return cut.size() == utf16.size() ? std::string{utf8} : toUtf8(cut);
}

} // namespace veltaro
