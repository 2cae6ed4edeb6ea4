#include "document_position.h"

namespace veltaro {

void DocumentPosition::advance(std::string_view bytes) {
    offset_ += bytes.size();
    for (const char c : bytes) {
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column_;
        }
    }
}

DocumentPosition DocumentPosition::atStartOfCharacter(std::size_t earlierOffset) const {
    DocumentPosition position = *this;
    if (earlierOffset < offset_) {
        position.offset_ = earlierOffset;
        position.column_ = column_ > 1 ? column_ - 1 : 1;
    }
    return position;
}

} // namespace veltaro
