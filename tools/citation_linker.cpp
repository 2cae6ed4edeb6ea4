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

void CitationLinker::proseReadAs(std::string_view bytes, std::string_view reading) {
    substitutions_.push_back({textStart_ + text_.size(), reading.size(), std::string{bytes}});
    prose(reading);
}

void CitationLinker::verbatim(std::string_view bytes) {
    endText();
    target_.unchanged(bytes);
    advance(bytes);
}

void CitationLinker::endText() {
    while (linkWindow(true)) {
    }
    textStart_ += text_.size();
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
        handOnCitation(citation.begin, citation.end, citation.outcome);
    }
    if (toTheEnd || settled > handedOn_) {
        handOnUnchanged(std::max(settled, handedOn_));
    }
    return !toTheEnd;
}

void CitationLinker::keepOnlyContext() {
    if (handedOn_ > contextLength) {
        const std::size_t dropped = handedOn_ - contextLength;
        text_.erase(0, dropped);
        textStart_ += dropped;
        handedOn_ = contextLength;
    }
}

void CitationLinker::handOnUnchanged(std::size_t end) {
    std::string bytes;
    handedOn_ = appendDocumentBytes(bytes, end, true);
    target_.unchanged(bytes);
    advance(bytes);
}

// A citation that begins or ends inside bytes read as others takes them whole; one that
// would take bytes handed on already stays as written.
void CitationLinker::handOnCitation(std::size_t begin, std::size_t end,
                                    const std::variant<Reference, std::string>& outcome) {
    for (const Substitution& substitution : substitutions_) {
        const std::size_t at = substitution.at - textStart_;
        if (at >= end) {
            break;
        }
        begin = at < begin && begin < at + substitution.length ? at : begin;
        end = end < at + substitution.length ? at + substitution.length : end;
    }
    if (begin < handedOn_) {
        return;
    }
    handOnUnchanged(begin);
    std::string text;
    handedOn_ = appendDocumentBytes(text, end, false);
    target_.citation({position_, text, outcome});
    advance(text);
}

// A substitution that `end` falls inside is taken whole: the returned end is after it.
std::size_t CitationLinker::appendDocumentBytes(std::string& out, std::size_t end, bool gapsAtEnd) {
    std::size_t from = handedOn_;
    while (!substitutions_.empty()) {
        const Substitution& next = substitutions_.front();
        const std::size_t at = next.at - textStart_;
        if (at > end || (at == end && (next.length > 0 || !gapsAtEnd))) {
            break;
        }
        out.append(text_, from, at - from);
        out += next.bytes;
        from = at + next.length;
        substitutions_.pop_front();
    }
    end = std::max(end, from);
    out.append(text_, from, end - from);
    return end;
}

// Keeps the position of the next byte, and reports the first ill-formed byte.
void CitationLinker::advance(std::string_view bytes) {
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
