#pragma once

#include "app/cleaned_text.h"
#include "platform/pasteboard.h"
#include "platform/process.h"

#include <optional>

namespace veltaro {

// The PRIMARY selection's text (cleaned), taken only when the frontmost application owns it
// and it is no longer being extended by a held mouse button.
std::optional<CleanedText> primarySelectionText(PrimarySelection& primary, Pid frontmostPID);

} // namespace veltaro
