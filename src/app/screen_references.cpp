/*
 * Parses candidate texts in their given order and stops at the first that yields references.
 */
#include "app/screen_references.h"

#include "core/lookup_input.h"

#include <set>

namespace veltaro {

std::optional<ScreenReferences> firstScreenReferences(const std::vector<std::string>& candidates,
                                                      const CancellationFlag& cancellation) {
    std::set<std::string> tried;
    for (const std::string& candidate : candidates) {
        // insert() reports false for a text already in the set.
        if (!tried.insert(candidate).second) {
            continue;
        }
        // Checked before each parse; one that has begun runs to its end.
        if (cancellation.isCancelled()) {
            return std::nullopt;
        }
        const Search search = LookupInput::parse(candidate, LookupSource::screen);
        if (const auto* references = search.referenceList()) {
            return ScreenReferences{candidate, *references};
        }
    }
    return std::nullopt;
}

} // namespace veltaro
