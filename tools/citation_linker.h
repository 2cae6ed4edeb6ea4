#pragma once

#include "core/reference.h"
#include "core/utf8.h"
#include "document_parts.h"
#include "document_position.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <variant>

namespace veltaro {

// A citation of the document, in the order of the document.
struct FoundCitation {
    // Where it begins in the document.
    const DocumentPosition& at;
    // Its bytes as written.
    std::string_view text;
    // The reference, or the message of the number check.
    const std::variant<Reference, std::string>& outcome;
};

// What the linker makes of the document, handed on in the document's order.
class LinkTarget {
  public:
    virtual ~LinkTarget() = default;

    // Bytes that stay as they are.
    virtual void unchanged(std::string_view bytes) = 0;
    virtual void citation(const FoundCitation& citation) = 0;
    // The first byte of the document that is not well-formed UTF-8 (it is among the bytes
    // handed on); later ones are not reported.
    virtual void invalidUtf8(const DocumentPosition& at) = 0;
    // Whether a link may begin right after this prose.
    virtual bool linksAfter(std::string_view before) const = 0;
};

// Finds the citations of the prose of a document that arrives in parts, and hands the
// document on with them. Memory stays bounded whatever the length of a text: a text is
// searched in windows, and a citation is taken once the text after it is long enough to
// settle it (longer than any real citation with what its look-aheads read).
class CitationLinker : public DocumentParts {
  public:
    explicit CitationLinker(LinkTarget& target) : target_(target) {}

    void prose(std::string_view bytes) override;
    void proseReadAs(std::string_view bytes, std::string_view reading) override;
    void verbatim(std::string_view bytes) override;
    void endText() override;
    // Ends the document: a sequence left unfinished is ill-formed.
    void finish();

    // How much text after a citation settles it, and how much of the text before the part
    // still to search the look-behinds may read.
    static constexpr std::size_t settlingLength = 4096;
    static constexpr std::size_t contextLength = 256;

  private:
    // Bytes of the document that the text reads as other bytes.
    struct Substitution {
        // Where they stand in the text, counted from the start of the document's texts.
        std::size_t at;
        std::size_t length;
        std::string bytes;
    };

    LinkTarget& target_;
    // The current text as it reads: [0, handedOn_) was handed on already and is kept as
    // context. Its first byte is byte textStart_ of all the texts read so far.
    std::string text_;
    std::size_t handedOn_ = 0;
    std::size_t textStart_ = 0;
    // In text order; those not yet handed on.
    std::deque<Substitution> substitutions_;
    DocumentPosition position_;
    Utf8Validator validator_;

    static constexpr std::size_t windowLength = 64 * 1024;

    // Searches the next window of the text after what was handed on, and hands on what is
    // settled: all of it when the window reaches the end of an ended text. False once it did.
    bool linkWindow(bool textEnds);
    void keepOnlyContext();
    void handOnUnchanged(std::size_t end);
    void handOnCitation(std::size_t begin, std::size_t end,
                        const std::variant<Reference, std::string>& outcome);
    // Appends the document's bytes for the text from what was handed on up to `end`; with
    // `gapsAtEnd`, those that read as nothing right at `end` too. Returns where they end.
    std::size_t appendDocumentBytes(std::string& out, std::size_t end, bool gapsAtEnd);
    void advance(std::string_view bytes);
    bool isInsideAddress(std::size_t begin) const;
};

} // namespace veltaro
