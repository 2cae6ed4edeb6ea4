#include "app/cleaned_text.h"

#include "core/graphemes.h"
#include "core/trim.h"

namespace veltaro {

std::optional<std::string> cleanedText(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string cut = cutToGraphemes(*text, lookupCharacterLimit);
    const std::string_view kept = trimmed(cut, TrimmedCharacters::separatorsAndLineBreaks);
    if (kept.empty()) {
        return std::nullopt;
    }
    return std::string{kept};
}

} // namespace veltaro
