#include "lookup_text.h"

#include "core/lookup_prefix.h"

namespace veltaro {

void LookupText::append(std::string_view bytes) {
    const bool wasValid = !validator_.firstInvalidByte();
    validator_.feed(bytes);
    if (wasValid) {
        const auto invalid = validator_.firstInvalidByte();
        // An ill-formed sequence may have begun in an earlier piece.
        countLineFeeds(invalid ? bytes.substr(0, *invalid > fed_ ? *invalid - fed_ : 0) : bytes);
    }
    fed_ += bytes.size();
    if (validator_.firstInvalidByte()) {
        releaseKept(); // the verdict is known: nothing of this text is looked up
    } else if (!keptIsComplete_) {
        kept_.append(bytes);
        if (kept_.size() >= nextCompletenessCheck_) {
            dropWhatTheLookupDoesNotRead();
        }
    }
}

void LookupText::releaseKept() {
    if (!kept_.empty()) {
        kept_.clear();
        kept_.shrink_to_fit();
    }
    keptIsComplete_ = true;
}

void LookupText::countLineFeeds(std::string_view bytes) {
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos;
         i = bytes.find('\n', i + 1)) {
        ++lineFeeds_;
        lineStart_ = fed_ + i + 1;
    }
}

// Once the kept text decides the part that the lookup reads, the rest cannot change the
// lookup. What decides it stays, so that the lookup still sees where the text was cut; a code
// point that ends the kept bytes may be unfinished and decides nothing yet.
void LookupText::dropWhatTheLookupDoesNotRead() {
    nextCompletenessCheck_ *= 2;
    const LookupPrefix prefix = lookupPrefix(kept_);
    if (prefix.cut && prefix.decidedBy < kept_.size()) {
        kept_.resize(prefix.decidedBy);
        kept_.shrink_to_fit();
        keptIsComplete_ = true;
    }
}

void LookupText::finish() {
    validator_.finish();
}

void LookupText::clear() {
    std::string buffer = std::move(kept_);
    buffer.clear();
    *this = LookupText{};
    kept_ = std::move(buffer); // keeps its capacity for the next line
}

std::optional<TextPosition> LookupText::firstInvalidByte() const {
    const auto invalid = validator_.firstInvalidByte();
    if (!invalid) {
        return std::nullopt;
    }
    return TextPosition{lineFeeds_ + 1, *invalid - lineStart_};
}

} // namespace veltaro
