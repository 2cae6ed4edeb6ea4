#pragma once

#include "citation_linker.h"
#include "link_format.h"
#include "output_stream.h"

#include <cstdio>
#include <string>

namespace veltaro {

// What goes to standard error while a document is linked, and what it means for the exit
// status. Places are given as NAME:LINE:COLUMN, the column counted in characters from 1.
class LinkReport {
  public:
    LinkReport(std::string documentName, std::FILE* messages)
        : documentName_(std::move(documentName)), messages_(messages) {}

    // A citation whose numbers do not exist; with `show`, its message is reported.
    void failedCheck(const DocumentPosition& at, const std::string& message, bool show);
    void invalidUtf8(const DocumentPosition& at);

    bool sawFailedCheck() const { return sawFailedCheck_; }
    bool sawInvalidUtf8() const { return sawInvalidUtf8_; }

  private:
    std::string documentName_;
    std::FILE* messages_;
    bool sawFailedCheck_ = false;
    bool sawInvalidUtf8_ = false;

    void report(const DocumentPosition& at, const std::string& message);
};

// Writes the document with every checked citation made a link; failed checks stay as written
// and are reported.
class LinkedDocument : public LinkTarget {
  public:
    LinkedDocument(LinkFormat format, OutputStream& output, LinkReport& report)
        : format_(format), output_(output), report_(report) {}

    void unchanged(std::string_view bytes) override;
    void citation(const FoundCitation& citation) override;
    void invalidUtf8(const DocumentPosition& at) override;
    bool linksAfter(std::string_view before) const override;

  private:
    LinkFormat format_;
    OutputStream& output_;
    LinkReport& report_;
};

// Writes one JSON object per citation, on its own line: its byte range, line, column, its
// text as written, and its reference or the message.
class CitationList : public LinkTarget {
  public:
    CitationList(OutputStream& output, LinkReport& report) : output_(output), report_(report) {}

    void unchanged(std::string_view) override {}
    void citation(const FoundCitation& citation) override;
    void invalidUtf8(const DocumentPosition& at) override;
    bool linksAfter(std::string_view) const override { return true; }

  private:
    OutputStream& output_;
    LinkReport& report_;
};

} // namespace veltaro
