#pragma once

#include "document_parts.h"
#include "link_format.h"

#include <memory>
#include <string_view>

namespace veltaro {

// Takes a document of one format apart as it arrives.
class DocumentScanner {
  public:
    virtual ~DocumentScanner() = default;

    virtual void add(std::string_view bytes) = 0;
    // The document has ended.
    virtual void finish() = 0;
};

// The scanner of the format; it hands the parts to `parts`, which must outlive it.
std::unique_ptr<DocumentScanner> documentScanner(LinkFormat format, DocumentParts& parts);

} // namespace veltaro
