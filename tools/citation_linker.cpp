#include "citation_linker.h"

#include "core/citations.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace veltaro {

void CitationLinker::prose(std::string_view bytes) {
    text_.append(bytes);
    if (text_.size() - handedOn_ >= windowLength + settlingLength) {
        while (text_.size() - handedOn_ >= windowLength + settlingLength) {
            linkWindow(false);
        }
        keepOnlyContext();
    }
}

void CitationLinker::verbatim(std::string_view bytes) {
    endText();
    target_.unchanged(bytes);
    handOn(bytes);
}

void CitationLinker::endText() {
    while (linkWindow(true)) {
    }
    text_.clear();
    handedOn_ = 0;
}

void CitationLinker::finish() {
    endText();
    if (!validator_.firstInvalidByte()) {
        validator_.finish();
        if (const auto invalid = validator_.firstInvalidByte()) {
            target_.invalidUtf8(position_.atStartOfCharacter(*invalid));
        }
    }
}

bool CitationLinker::linkWindow(bool textEnds) {
    const std::size_t windowEnd = std::min(text_.size(), handedOn_ + windowLength + settlingLength);
    const bool toTheEnd = textEnds && windowEnd == text_.size();
    const std::size_t settled = toTheEnd ? windowEnd : windowEnd - settlingLength;
    const std::string_view text = std::string_view{text_}.substr(0, windowEnd);
    for (const auto& citation : LookupInput::citations(text, handedOn_)) {
        if (citation.begin >= settled) {
            break;
        }
        // A citation that overlaps the one before, or stands inside a web address, or where a
        // link would change what comes before it, stays as written.
        if (citation.begin < handedOn_ || isInsideAddress(citation.begin) ||
            !target_.linksAfter(text.substr(0, citation.begin))) {
            continue;
        }
        const std::string_view before = text.substr(handedOn_, citation.begin - handedOn_);
        target_.unchanged(before);
        handOn(before);
        handOnCitation(text.substr(citation.begin, citation.end - citation.begin),
                       citation.outcome);
        handedOn_ = citation.end;
    }
    if (settled > handedOn_) {
        const std::string_view rest = text.substr(handedOn_, settled - handedOn_);
        target_.unchanged(rest);
        handOn(rest);
        handedOn_ = settled;
    }
    return !toTheEnd;
}

void CitationLinker::keepOnlyContext() {
    if (handedOn_ > contextLength) {
        text_.erase(0, handedOn_ - contextLength);
        handedOn_ = contextLength;
    }
}

void CitationLinker::handOnCitation(std::string_view text,
                                    const std::variant<Reference, std::string>& outcome) {
    target_.citation({position_, text, outcome});
    handOn(text);
}

// Keeps the position of the next byte, and reports the first ill-formed byte.
void CitationLinker::handOn(std::string_view bytes) {
    if (!validator_.firstInvalidByte()) {
        validator_.feed(bytes);
        if (const auto invalid = validator_.firstInvalidByte()) {
            if (*invalid < position_.offset()) { // the sequence began in bytes handed on before
                target_.invalidUtf8(position_.atStartOfCharacter(*invalid));
            } else {
                DocumentPosition at = position_;
                at.advance(bytes.substr(0, *invalid - position_.offset()));
                target_.invalidUtf8(at);
            }
        }
    }
    position_.advance(bytes);
}

// A citation inside a web address ("https://sunnah.com/bukhari:1") is part of the address.
bool CitationLinker::isInsideAddress(std::size_t begin) const {
    std::size_t word = begin;
    while (word > 0 && !std::isspace(static_cast<unsigned char>(text_[word - 1])) &&
           text_[word - 1] != '<' && text_[word - 1] != '"' && text_[word - 1] != '(') {
        --word;
    }
    const std::string_view before = std::string_view{text_}.substr(word, begin - word);
    std::string start{before.substr(0, 4)};
    std::transform(start.begin(), start.end(), start.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return before.find("://") != std::string_view::npos || start == "www.";
}

} // namespace veltaro
