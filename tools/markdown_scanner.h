#pragma once

#include "document_parts.h"
#include "document_scanner.h"
#include "markdown_inline.h"

#include <string>
#include <vector>

namespace veltaro {

// Reads Markdown (CommonMark with the usual extensions) line by line. Prose is the inline
// content of paragraphs, headings, list items and block quotes; fenced and indented code,
// HTML blocks, thematic breaks, link definitions and the verbatim parts of the inline content
// stay as they are, and the markers before a line's content are read as nothing. Memory is bounded:
// a paragraph is taken apart once it ends, or in parts when it grows longer than paragraphLimit.
class MarkdownScanner : public DocumentScanner {
  public:
    explicit MarkdownScanner(DocumentParts& parts) : parts_(parts) {}

    void add(std::string_view bytes) override;
    void finish() override;

    static constexpr std::size_t paragraphLimit = 256 * 1024;
    // A line's kind is decided by its start; a longer line continues as it began.
    static constexpr std::size_t lineHeadLimit = 4096;

    // What an HTML block ends with: a text on one of its lines, or a blank line.
    struct HtmlBlockEnd {
        std::string text; // empty: a blank line
        bool anyCase = false;
    };

  private:
    enum class Block { none, paragraph, fencedCode, htmlBlock };

    DocumentParts& parts_;
    std::string line_;
    // The start of the current line was read and decided what the rest of it is.
    bool lineDecided_ = false;
    bool restIsProse_ = false;
    Block block_ = Block::none;
    char fence_ = 0;
    std::size_t fenceLength_ = 0;
    std::size_t fenceIndent_ = 0;
    HtmlBlockEnd htmlEnd_;
    std::size_t quoteDepth_ = 0;
    // The paragraph read so far, and the line markers in it.
    std::string paragraph_;
    std::vector<ByteRange> markers_;
    bool paragraphEndsWithLine_ = false;

    void readLine(std::string_view line, bool complete);
    void readParagraphLine(std::string_view line, std::size_t markersEnd, std::size_t quoteDepth);
    void continueLine(std::string_view bytes);
    void endLine();
    void addToParagraph(std::string_view bytes);
    void verbatim(std::string_view bytes);
    void endParagraph();
    void handOnParagraph(bool paragraphEnds);
    void handOnProse(std::size_t begin, std::size_t end);
    void handOnText(std::string_view text);
    bool closesFence(std::string_view line) const;
};

} // namespace veltaro
