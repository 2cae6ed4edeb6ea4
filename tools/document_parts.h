#pragma once

#include <string_view>

namespace veltaro {

// A document taken apart by its format: prose, where citations become links, and the bytes
// that stay as they are (markup, code, existing links). Citations are read within one text:
// a run of prose that ends at the next verbatim part or at endText.
class DocumentParts {
  public:
    virtual ~DocumentParts() = default;

    virtual void prose(std::string_view bytes) = 0;
    // Prose whose bytes read as another text: a character reference ("&nbsp;" reads as a
    // no-break space), or the block quote marker of a line that continues a paragraph (it
    // reads as nothing).
    virtual void proseReadAs(std::string_view bytes, std::string_view reading) = 0;
    virtual void verbatim(std::string_view bytes) = 0;
    virtual void endText() = 0;
};

} // namespace veltaro
