// Feeds arbitrary documents to --link in every format, in pieces of arbitrary size, and checks
// that every byte is handed on once and in order, as unchanged bytes or as a citation.

#include "citation_linker.h"
#include "document_scanner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace veltaro;

// A failed check aborts the process, which the fuzzer counts as a crash and so keeps the input
// that caused it. Unlike assert, it stays in force when NDEBUG is defined.
#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "link_fuzzer: %s failed (line %d)\n", #condition, __LINE__);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Joins all that the linker hands on, in the order of the calls, so that the result can be
// compared with the document byte for byte.
class HandedOn : public LinkTarget {
  public:
    explicit HandedOn(LinkFormat format) : format_(format) {}

    void unchanged(std::string_view bytes) override { bytes_ += bytes; }
    void citation(const FoundCitation& citation) override {
        // The bytes gathered so far end where the citation begins, so its offset equals their
        // count. A byte lost, doubled or handed on late before it shows here, not only at the end.
        REQUIRE(citation.at.offset() == bytes_.size());
        REQUIRE(!citation.text.empty());
        bytes_ += citation.text;
    }
    void invalidUtf8(const DocumentPosition& at) override {
        // At most one report for each document, and never for a place beyond what has been handed
        // on.
        REQUIRE(!reportedInvalid_ && at.offset() <= bytes_.size());
        reportedInvalid_ = true;
    }
    bool linksAfter(std::string_view before) const override {
        // Qualified, since the member of the same name hides the free function.
        return veltaro::linksAfter(format_, before);
    }

    const std::string& bytes() const { return bytes_; }

  private:
    LinkFormat format_;
    std::string bytes_;
    bool reportedInvalid_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte only sets the piece size, from 1 to 16: a byte of 35 gives 35 % 16 + 1 = 4.
    // The document is the rest and may be empty.
    const std::size_t pieceSize = data[0] % 16 + 1;
    const std::string_view document{reinterpret_cast<const char*>(data) + 1, size - 1};
    for (const auto format : {LinkFormat::text, LinkFormat::markdown, LinkFormat::html}) {
        HandedOn handedOn{format};
        CitationLinker linker{handedOn};
        const auto scanner = documentScanner(format, linker);
        for (std::size_t at = 0; at < document.size(); at += pieceSize) {
            scanner->add(document.substr(at, pieceSize));
        }
        // The scanner feeds the linker, so it finishes first; the bytes are compared only after
        // both have.
        scanner->finish();
        linker.finish();
        REQUIRE(handedOn.bytes() == document);
    }
    return 0;
}
