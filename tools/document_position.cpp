/*
 * Moves a position over bytes that may arrive in parts cut anywhere, even inside a character,
 * since only lead bytes add a column.
 */
#include "document_position.h"

#include <algorithm>

namespace veltaro {

void DocumentPosition::advance(std::string_view bytes) {
    offset_ += bytes.size();
    if (const std::size_t lastLineFeed = bytes.rfind('\n');
        lastLineFeed != std::string_view::npos) {
        line_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        column_ = 1;
        bytes.remove_prefix(lastLineFeed + 1);
    }
    column_ += static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

DocumentPosition DocumentPosition::atStartOfCharacter(std::size_t earlierOffset) const {
    DocumentPosition position = *this;
    if (earlierOffset < offset_) {
        position.offset_ = earlierOffset;
        // The lead byte has already been counted, so its character is one column back on the same
        // line.
        position.column_ = column_ > 1 ? column_ - 1 : 1;
    }
    return position;
}

} // namespace veltaro
