/*
 * Picks the scanner for a format and supplies the plain text one, which passes each part on as
 * prose and ends the text only at the end of the document, so a citation may span two parts.
 */
#include "document_scanner.h"

#include "html_scanner.h"
#include "markdown_scanner.h"

namespace veltaro {

namespace {

// Plain text is prose from end to end.
class TextScanner : public DocumentScanner {
  public:
    explicit TextScanner(DocumentParts& parts) : parts_(parts) {}

    void add(std::string_view bytes) override { parts_.prose(bytes); }
    void finish() override { parts_.endText(); }

  private:
    DocumentParts& parts_;
};

} // namespace

std::unique_ptr<DocumentScanner> documentScanner(LinkFormat format, DocumentParts& parts) {
    switch (format) {
    case LinkFormat::text:
        // Leaves the switch for the return after it, which thus also serves as the fallback.
        break;
    case LinkFormat::markdown:
        return std::make_unique<MarkdownScanner>(parts);
    case LinkFormat::html:
        return std::make_unique<HtmlScanner>(parts);
    }
    return std::make_unique<TextScanner>(parts);
}

} // namespace veltaro
