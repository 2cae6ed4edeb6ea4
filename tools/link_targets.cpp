/*
 * Receives a document piece by piece and turns it into output, either the document itself with
 * links in it or one JSON line for each citation. Both targets share a report that writes messages
 * and remembers what went wrong, so that the caller can choose the exit status once the document
 * is done.
 */
#include "link_targets.h"

#include "result_format.h"

#include <cstdio>

namespace veltaro {

// The failure is remembered even when nothing is shown, since the exit status depends on it; the
// JSON list passes false because its own line already carries the message.
void LinkReport::failedCheck(const DocumentPosition& at, const std::string& message, bool show) {
    sawFailedCheck_ = true;
    if (show) {
        report(at, message);
    }
}

void LinkReport::invalidUtf8(const DocumentPosition& at) {
    sawInvalidUtf8_ = true;
    report(at, "not valid UTF-8");
}

void LinkReport::report(const DocumentPosition& at, const std::string& message) {
    std::fprintf(messages_, "%s:%zu:%zu: %s\n", documentName_.c_str(), at.line(), at.column(),
                 message.c_str());
}

void LinkedDocument::unchanged(std::string_view bytes) {
    output_.write(bytes);
}

void LinkedDocument::citation(const FoundCitation& citation) {
    if (const auto* reference = std::get_if<Reference>(&citation.outcome)) {
        output_.write(linked(format_, citation.text, reference->url()));
        return;
    }
    output_.write(citation.text);
    report_.failedCheck(citation.at, std::get<std::string>(citation.outcome), true);
}

void LinkedDocument::invalidUtf8(const DocumentPosition& at) {
    report_.invalidUtf8(at);
}

bool LinkedDocument::linksAfter(std::string_view before) const {
    return veltaro::linksAfter(format_, before);
}

void CitationList::citation(const FoundCitation& citation) {
    // The range is in bytes with its end exclusive: a citation of 5 bytes at offset 10 gives start
    // 10 and end 15.
    std::string line = "{\"start\":" + std::to_string(citation.at.offset()) +
                       ",\"end\":" + std::to_string(citation.at.offset() + citation.text.size()) +
                       ",\"line\":" + std::to_string(citation.at.line()) +
                       ",\"column\":" + std::to_string(citation.at.column()) + ",\"text\":";
    appendJsonString(line, citation.text);
    if (const auto* reference = std::get_if<Reference>(&citation.outcome)) {
        line += ",\"reference\":";
        appendJsonReference(line, *reference);
    } else {
        const auto& message = std::get<std::string>(citation.outcome);
        line += ",\"invalid\":";
        appendJsonString(line, message);
        report_.failedCheck(citation.at, message, false);
    }
    output_.write(line + "}\n");
}

void CitationList::invalidUtf8(const DocumentPosition& at) {
    report_.invalidUtf8(at);
}

} // namespace veltaro
