/*
 * Cuts a text to the length the lookup reads and trims it, keeping note of whether anything was
 * cut off.
 */
#include "app/cleaned_text.h"

#include "core/lookup_prefix.h"

namespace veltaro {

CleanedText cutAndTrimmed(std::string_view text, TrimmedCharacters characters) {
    const LookupPrefix prefix = lookupPrefix(text);
    // Cut first, then trimmed: leading white space uses up part of the limit, and trimming alone
    // leaves the end whole.
    return {std::string{trimmed(text.substr(0, prefix.length), characters)},
            prefix.cut ? TextEnd::cut : TextEnd::whole};
}

std::optional<CleanedText> cleanedText(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    CleanedText cleaned = cutAndTrimmed(*text, TrimmedCharacters::separatorsAndLineBreaks);
    if (cleaned.text.empty()) {
        return std::nullopt;
    }
    return cleaned;
}

} // namespace veltaro
