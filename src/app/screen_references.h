#pragma once

#include "app/task.h"
#include "core/reference.h"

#include <optional>
#include <string>
#include <vector>

namespace veltaro {

// The candidate text of a screen read that gave references, with them.
struct ScreenReferences {
    std::string text;
    std::vector<Reference> references;
};

// The first of the candidate texts (nearest the pointer first) that parses to references;
// a text that repeats an earlier one is not parsed again. None when no text gives
// references, or once the lookup is cancelled between two texts.
std::optional<ScreenReferences> firstScreenReferences(const std::vector<std::string>& candidates,
                                                      const CancellationFlag& cancellation);

} // namespace veltaro
