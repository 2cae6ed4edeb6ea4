/*
 * Turns a clipboard or primary selection into text: it asks the device what is offered, picks one
 * type and reads that type as of the same change.
 */
#include "platform/wayland/data_control_text.h"

#include "platform/common/clipboard_entries.h"

#include <algorithm>

namespace veltaro {

namespace {

constexpr std::size_t textLimit = 64 * 1024 * 1024;

} // namespace

std::optional<std::string> selectionText(DataControlDevice& device, SelectionKind kind,
                                         Deadline deadline) {
    const auto contents = device.contents(kind, deadline);
    if (!contents || !contents->types) {
        return std::nullopt;
    }
    const auto& offered = *contents->types;
    for (const std::string& type : plainTextTypes) {
        if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
            // `change` ties the read to the offer just examined. A failed read ends the search; no
            // other type is tried.
            auto data = device.read(kind, contents->change, type, deadline, textLimit);
            return data ? plainTextOf({{type, std::move(data)}}) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace veltaro
