/*
 * Takes the selection's text after checking that its owner is frontmost and the selection is
 * finished.
 */
#include "app/primary_text.h"

namespace veltaro {

std::optional<CleanedText> primarySelectionText(PrimarySelection& primary, Pid frontmostPID) {
    if (primary.ownerProcessID() != frontmostPID || primary.selectionInProgress()) {
        return std::nullopt;
    }
    return cleanedText(primary.text());
}

} // namespace veltaro
