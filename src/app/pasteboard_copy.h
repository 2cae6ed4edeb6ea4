#pragma once

#include "app/cleaned_text.h"
#include "platform/clock.h"
#include "platform/pasteboard.h"

#include <optional>

namespace veltaro {

// Makes the focused application copy its selection, takes the copied plain text (cleaned)
// and puts the user's clipboard back. Blocks for at most about 0.135 s.
std::optional<CleanedText> copySelectionViaPasteboard(Pasteboard& pasteboard,
                                                      CopyKeystroke& keystroke, Clock& clock);

} // namespace veltaro
