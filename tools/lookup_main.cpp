// veltaro-lookup: the citations of a text, from the command line.

#include "core/lookup_input.h"
#include "lookup_options.h"
#include "output_stream.h"
#include "result_format.h"
#include "text_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace veltaro;

constexpr int exitMessage = 1;
constexpr int exitUsageOrEncoding = 2;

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
    if (!options.texts.empty()) {
        LookupText text;
        text.append(joinedWithSpaces(options.texts));
        text.finish();
        lookup.lookUp(text, 1);
        return lookup.exitStatus();
    }
    const bool complete = readTexts(
        STDIN_FILENO, options.lines ? TextSplit::lines : TextSplit::whole,
        {[&](const LookupText& text, std::size_t firstLine) { lookup.lookUp(text, firstLine); },
         [&] { return output.flush(); }});
    if (!complete) {
        std::perror("veltaro-lookup: reading standard input");
        return exitUsageOrEncoding;
    }
    return lookup.exitStatus();
}

} // namespace

int main(int argc, char** argv) {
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
    } else {
        status = run(options, output);
    }
    if (!output.flush()) {
        std::fprintf(stderr, "veltaro-lookup: writing standard output: %s\n",
                     std::strerror(output.error()));
        return exitUsageOrEncoding;
    }
    return status;
}
