// veltaro-lookup: the citations of a text, from the command line.

#include "citation_linker.h"
#include "core/lookup_input.h"
#include "document_scanner.h"
#include "link_targets.h"
#include "lookup_options.h"
#include "output_stream.h"
#include "piece_reader.h"
#include "result_format.h"
#include "text_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

using namespace veltaro;

// A message ranks below a usage, encoding or input/output failure, which gives 2 even when both
// occur.
constexpr int exitMessage = 1;
constexpr int exitUsageOrEncoding = 2;

// Looks up one text after another with the same source and format. The two flags are never reset,
// so the exit status covers all texts seen so far.
class Lookup {
  public:
    Lookup(const LookupOptions& options, OutputStream& output)
        : source_(options.source), format_(options.json ? ResultFormat::json : ResultFormat::plain),
          output_(output) {}

    void lookUp(const LookupText& text, std::size_t firstLine) {
        if (const auto invalid = text.firstInvalidByte()) {
            output_.flush(); // keeps the report in step with the results before it
            std::fprintf(stderr, "veltaro-lookup: line %zu, byte offset %zu: not valid UTF-8\n",
                         firstLine + invalid->line - 1, invalid->byteOffset);
            sawInvalidInput_ = true;
            // An ill-formed text gives no result on the output, but the object stays usable for
            // the texts after it.
            return;
        }
        const Search search = LookupInput::parse(text.kept(), source_);
        sawMessage_ = sawMessage_ || search.message() != nullptr;
        result_.clear();
        appendResult(result_, search, format_);
        output_.write(result_);
    }

    int exitStatus() const {
        return sawInvalidInput_ ? exitUsageOrEncoding : sawMessage_ ? exitMessage : 0;
    }

  private:
    LookupSource source_;
    ResultFormat format_;
    OutputStream& output_;
    std::string result_; // kept for its capacity
    bool sawMessage_ = false;
    bool sawInvalidInput_ = false;
};

// An empty argument still adds its space, so "a", "" and "b" become "a", two spaces and "b".
std::string joinedWithSpaces(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += i == 0 ? "" : " ";
        joined += texts[i];
    }
    return joined;
}

// Looks up the texts of the command line or of standard input; nothing is left to write.
int run(const LookupOptions& options, OutputStream& output) {
    Lookup lookup{options, output};
    // What counts is the number of arguments, not their length: a single empty argument is looked
    // up as an empty text and standard input is left alone.
    if (!options.texts.empty()) {
        LookupText text;
        text.append(joinedWithSpaces(options.texts));
        // Without this a multi-byte character cut off at the end of the arguments would not be
        // reported as ill-formed.
        text.finish();
        lookup.lookUp(text, 1);
        return lookup.exitStatus();
    }
    const bool complete = readTexts(
        STDIN_FILENO, options.lines ? TextSplit::lines : TextSplit::whole,
        {[&](const LookupText& text, std::size_t firstLine) { lookup.lookUp(text, firstLine); },
         [&] { return output.flush(); }});
    // A read failure decides the status whatever the texts before it gave; their results may
    // already be written.
    if (!complete) {
        std::perror("veltaro-lookup: reading standard input");
        return exitUsageOrEncoding;
    }
    return lookup.exitStatus();
}

// Writes the document back with its citations made links, or lists them.
int link(const LookupOptions& options, OutputStream& output) {
    const std::string name = options.document.value_or("<stdin>");
    const int fd =
        options.document ? ::open(options.document->c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (fd < 0) {
        std::fprintf(stderr, "veltaro-lookup: %s: %s\n", name.c_str(), std::strerror(errno));
        return exitUsageOrEncoding;
    }
    LinkReport report{name, stderr};
    LinkedDocument document{options.format, output, report};
    CitationList list{output, report};
    // Both targets exist, but only the chosen one gets the document. The cast gives the two
    // branches a common type, and the targets are declared before the linker because it works on
    // them by reference.
    CitationLinker linker{options.json ? static_cast<LinkTarget&>(list) : document};
    const auto scanner = documentScanner(options.format, linker);
    const bool complete = readPieces(
        fd, [&] { return output.flush(); },
        [&](std::string_view piece) {
            scanner->add(piece);
            return true;
        },
        [&] { scanner->finish(); });
    // Saved at once, because ending the linker and closing the file can both change errno before
    // the message is written.
    const int readError = errno;
    // The scanner feeds the linker, so the linker is ended after it. This also happens when
    // reading failed.
    linker.finish();
    if (options.document) {
        ::close(fd);
    }
    if (!complete) {
        std::fprintf(stderr, "veltaro-lookup: reading %s: %s\n", name.c_str(),
                     std::strerror(readError));
        return exitUsageOrEncoding;
    }
    // Input that is not valid UTF-8 outranks a failed check, as it does for plain texts.
    return report.sawInvalidUtf8()   ? exitUsageOrEncoding
           : report.sawFailedCheck() ? exitMessage
                                     : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Every text and every window of a document needs the same few large buffers again; they
    // stay in the heap instead of being mapped and unmapped each time (glibc maps a block of
    // the size it last unmapped afresh).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    // glibc hands free memory at the top of the heap back to the system once it exceeds this
    // threshold, and the next text would have to ask for it again.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    const auto parsed = parseLookupOptions(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "veltaro-lookup: %s\nTry 'veltaro-lookup --help'.\n",
                     problem->c_str());
        return exitUsageOrEncoding;
    }
    const auto& options = std::get<LookupOptions>(parsed);
    OutputStream output{STDOUT_FILENO};
    int status = 0;
    if (options.help) {
        output.write(lookupUsage);
    } else if (options.version) {
        output.write("veltaro-lookup " VELTARO_VERSION "\n");
    } else if (options.link) {
        status = link(options, output);
    } else {
        status = run(options, output);
    }
    // Output may still be buffered here, so a full disk or a closed pipe can show up only now; it
    // replaces whatever status the work gave.
    if (!output.flush()) {
        std::fprintf(stderr, "veltaro-lookup: writing standard output: %s\n",
                     std::strerror(output.error()));
        return exitUsageOrEncoding;
    }
    return status;
}
