#pragma once

#include "document_parts.h"
#include "document_scanner.h"

#include <cstddef>
#include <string>

namespace veltaro {

// Reads HTML as a browser's tokenizer does, in constant memory. Prose is the text content
// outside protected elements; tags with their attributes, comments, declarations, CDATA
// and the content of protected elements stay as they are.
class HtmlScanner : public DocumentScanner {
  public:
    explicit HtmlScanner(DocumentParts& parts) : parts_(parts) {}

    void add(std::string_view bytes) override;
    void finish() override;

  private:
    enum class State { text, tag, comment, cdata, bogusComment, rawText };

    DocumentParts& parts_;
    State state_ = State::text;
    // The end of the input that cannot be told apart yet ("<!-", or a possible end of a
    // comment), read again with the next bytes.
    std::string held_;
    // The tag being read.
    std::string tagName_;
    bool endTag_ = false;
    bool tagNameEnded_ = false;
    bool afterEquals_ = false;
    char quote_ = 0;
    char lastInTag_ = 0;
    // The protected element that the text is in, and how deep.
    std::string protected_;
    int protectedDepth_ = 0;
    // The element whose raw text is being read (script, style, ...).
    std::string rawTextElement_;

    // Each returns where reading goes on, or npos when the input ends before.
    std::size_t readText(std::string_view input, std::size_t at);
    std::size_t readMarkupStart(std::string_view input, std::size_t at);
    std::size_t readTag(std::string_view input, std::size_t at);
    std::size_t readUpTo(std::string_view input, std::size_t at, std::string_view end);
    std::size_t readRawText(std::string_view input, std::size_t at);
    void endTag();
    void text(std::string_view bytes);
    void markup(std::string_view bytes);
};

} // namespace veltaro
