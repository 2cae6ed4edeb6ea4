#pragma once

#include "platform/pasteboard.h"

#include <optional>
#include <string>
#include <vector>

namespace veltaro {

// The types of plain text as X11 selections and Wayland offers name them, in the order of
// preference: UTF-8 first ("text/plain" is UTF-8 in practice), then Latin-1 ("STRING").
extern const std::vector<std::string> plainTextTypes;

// Whether a type is about the selection rather than data of it, or asks the owner to act
// (TARGETS, SAVE_TARGETS, ...): nothing to save.
bool isSelectionMetaType(const std::string& type);

// The text of the first plain-text type in the entries that has data, as UTF-8.
std::optional<std::string> plainTextOf(const std::vector<PasteboardEntry>& entries);

// The one item a selection holds: every type with data once, the first item's data for a
// type that several give.
std::vector<PasteboardEntry> mergedEntries(const std::vector<PasteboardItem>& items);

// The text under each of the UTF-8 types.
std::vector<PasteboardEntry> utf8TextEntries(const std::vector<std::string>& types,
                                             const std::string& text);

} // namespace veltaro
