#include "app/cleaned_text.h"

#include "core/lookup_prefix.h"
#include "core/trim.h"

namespace veltaro {

std::optional<std::string> cleanedText(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view kept =
        trimmed(lookupText(*text), TrimmedCharacters::separatorsAndLineBreaks);
    if (kept.empty()) {
        return std::nullopt;
    }
    return std::string{kept};
}

} // namespace veltaro
