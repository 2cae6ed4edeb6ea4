// veltaro-lookup: the citations of a text, from the command line.

#include "core/lookup_input.h"
#include "lookup_options.h"
#include "result_format.h"
#include "text_reader.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namespace veltaro;

constexpr int exitMessage = 1;
constexpr int exitUsageOrEncoding = 2;

class Lookup {
  public:
    explicit Lookup(const LookupOptions& options)
        : source_(options.source),
          format_(options.json ? ResultFormat::json : ResultFormat::plain) {}

    void lookUp(const LookupText& text, std::size_t firstLine) {
        if (const auto invalid = text.firstInvalidByte()) {
            std::fflush(stdout); // keeps the report in step with the results before it
            std::fprintf(stderr, "veltaro-lookup: line %zu, byte offset %zu: not valid UTF-8\n",
                         firstLine + invalid->line - 1, invalid->byteOffset);
            sawInvalidInput_ = true;
            return;
        }
        const Search search = LookupInput::parse(text.kept(), source_);
        sawMessage_ = sawMessage_ || search.message() != nullptr;
        const std::string output = formatResult(search, format_);
        std::fwrite(output.data(), 1, output.size(), stdout);
    }

    int exitStatus() const {
        return sawInvalidInput_ ? exitUsageOrEncoding : sawMessage_ ? exitMessage : 0;
    }

  private:
    LookupSource source_;
    ResultFormat format_;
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

} // namespace

int main(int argc, char** argv) {
    const auto parsed = parseLookupOptions(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "veltaro-lookup: %s\nTry 'veltaro-lookup --help'.\n",
                     problem->c_str());
        return exitUsageOrEncoding;
    }
    const auto& options = std::get<LookupOptions>(parsed);
    if (options.help) {
        std::fputs(lookupUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("veltaro-lookup " VELTARO_VERSION);
        return 0;
    }

    static char outputBuffer[64 * 1024];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    Lookup lookup{options};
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
         [] { std::fflush(stdout); }});
    if (!complete) {
        std::perror("veltaro-lookup: reading standard input");
        return exitUsageOrEncoding;
    }
    return lookup.exitStatus();
}
