#include "lookup_options.h"

#include <optional>
#include <string_view>

namespace veltaro {

const char* const lookupUsage =
    "Usage: veltaro-lookup [--source typed|selection|screen] [--json] [--lines] [TEXT...]\n"
    "\n"
    "Looks up the Quran and hadith citations in TEXT (the arguments joined with single\n"
    "spaces) or, without TEXT, in all of standard input with one final line ending removed.\n"
    "\n"
    "  --source SOURCE  where the text came from: typed (default), selection or screen;\n"
    "                   it only changes the message given when nothing is found\n"
    "  --json           one JSON object per text on one line\n"
    "  --lines          every line of standard input is a text of its own\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Prints one title<TAB>url line per reference, or the message. Exit status: 0 when every\n"
    "text gave references, 1 when any gave a message, 2 for a usage error, input that is\n"
    "not valid UTF-8, or a failure to read or write.\n";

namespace {

std::optional<LookupSource> sourceNamed(std::string_view name) {
    if (name == "typed") {
        return LookupSource::typed;
    }
    if (name == "selection") {
        return LookupSource::selection;
    }
    if (name == "screen") {
        return LookupSource::screen;
    }
    return std::nullopt;
}

} // namespace

std::variant<LookupOptions, std::string> parseLookupOptions(int argc, const char* const* argv) {
    LookupOptions options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            options.texts.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--lines") {
            options.lines = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--source" || argument.starts_with("--source=")) {
            std::string_view name;
            if (argument != "--source") {
                name = argument.substr(std::string_view{"--source="}.size());
            } else if (i + 1 < argc) {
                name = argv[++i];
            } else {
                return std::string{"--source needs typed, selection or screen"};
            }
            const auto source = sourceNamed(name);
            if (!source) {
                return "unknown source '" + std::string{name} + "': use typed, selection or screen";
            }
            options.source = *source;
        } else {
            return "unknown option '" + std::string{argument} + "'";
        }
    }
    if (options.lines && !options.texts.empty()) {
        return std::string{"--lines reads standard input: give no TEXT"};
    }
    return options;
}

} // namespace veltaro
