/*
 * Converts between clipboard entries and plain text, and flattens several items into the single
 * list a selection can offer. Reading tries the text types in order of preference and turns
 * Latin-1 into UTF-8; writing puts the same UTF-8 bytes under each type it is given.
 */
#include "platform/common/clipboard_entries.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace veltaro {

namespace {

constexpr const char* latin1TextType = "STRING";

constexpr std::array<std::string_view, 8> metaTypes = {
    "TARGETS", "MULTIPLE",         "TIMESTAMP",       "SAVE_TARGETS",
    "DELETE",  "INSERT_SELECTION", "INSERT_PROPERTY", "INCR"};

std::string latin1ToUtf8(const Bytes& latin1) {
    std::string text;
    for (const std::uint8_t byte : latin1) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            // A Latin-1 byte equals its code point, so two UTF-8 bytes are enough: 0xE9 becomes
            // 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

} // namespace

const std::vector<std::string> plainTextTypes = {"UTF8_STRING", "text/plain;charset=utf-8",
                                                 "text/plain", latin1TextType};

bool isSelectionMetaType(const std::string& type) {
    return std::find(metaTypes.begin(), metaTypes.end(), type) != metaTypes.end();
}

std::optional<std::string> plainTextOf(const std::vector<PasteboardEntry>& entries) {
    // The types form the outer loop so that preference beats the order of the entries: UTF8_STRING
    // wins even when STRING is listed before it.
    for (const std::string& type : plainTextTypes) {
        for (const auto& entry : entries) {
            if (entry.type == type && entry.data) {
                return type == latin1TextType ? latin1ToUtf8(*entry.data)
                                              : std::string(entry.data->begin(), entry.data->end());
            }
        }
    }
    return std::nullopt;
}

std::vector<PasteboardEntry> mergedEntries(const std::vector<PasteboardItem>& items) {
    std::vector<PasteboardEntry> entries;
    for (const auto& item : items) {
        for (const auto& entry : item.entries) {
            const bool seen = std::any_of(entries.begin(), entries.end(), [&](const auto& kept) {
                return kept.type == entry.type;
            });
            // An entry without data is not kept, so it does not block a later item that has data
            // for the same type.
            if (entry.data && !seen) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

// The bytes are not converted for any type, so a Latin-1 type such as STRING does not belong in
// the list.
std::vector<PasteboardEntry> utf8TextEntries(const std::vector<std::string>& types,
                                             const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    std::vector<PasteboardEntry> entries;
    for (const std::string& type : types) {
        entries.push_back({type, bytes});
    }
    return entries;
}

} // namespace veltaro
