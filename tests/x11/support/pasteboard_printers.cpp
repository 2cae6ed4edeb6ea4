/*
 * Gives GoogleTest readable failure output; it finds these overloads by argument type, so they
 * must stay in the namespace of the pasteboard types.
 */
#include "support/pasteboard_printers.h"

#include <gtest/gtest.h>
#include <string>

namespace veltaro {

namespace {

constexpr std::size_t shownBytes = 40;

} // namespace

void PrintTo(const PasteboardEntry& entry, std::ostream* out) {
    *out << entry.type << ": ";
    // Absent data differs from empty data, which prints as 0 bytes and an empty string.
    if (!entry.data) {
        *out << "no data";
        return;
    }
    *out << entry.data->size() << " bytes";
    if (entry.data->size() <= shownBytes) {
        *out << ' ' << testing::PrintToString(std::string(entry.data->begin(), entry.data->end()));
    }
}

void PrintTo(const PasteboardItem& item, std::ostream* out) {
    *out << testing::PrintToString(item.entries);
}

} // namespace veltaro
