/*
 * Turns the command line into one set of options, or into one message that says what is wrong with
 * it. The arguments are read once from left to right, and the first bad one ends the reading.
 * Rules about options that do not go together are checked after the loop, so they hold in whatever
 * order the options were given. With --link the collected texts become the document name and the
 * list is emptied.
 */
#include "lookup_options.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace veltaro {

// The accepted names, the defaults and the exit statuses are repeated here by hand, so a change to
// the tables below, to the defaults of the options or to the exit codes needs a change here too.
const char* const lookupUsage =
    "Usage: veltaro-lookup [--source typed|selection|screen] [--json] [--lines] [TEXT...]\n"
    "       veltaro-lookup --link [--format text|markdown|html] [--json] [FILE]\n"
    "\n"
    "Looks up the Quran and hadith citations in TEXT (the arguments joined with single\n"
    "spaces) or, without TEXT, in all of standard input with one final line ending removed.\n"
    "\n"
    "  --source SOURCE  where the text came from: typed (default), selection or screen;\n"
    "                   it only changes the message given when nothing is found\n"
    "  --json           one JSON object per text on one line\n"
    "  --lines          every line of standard input is a text of its own\n"
    "  --link           write FILE (or standard input) back with every citation made a link\n"
    "                   to its page; with --json, one JSON object per citation instead\n"
    "  --format FORMAT  how --link writes links: text (default, the citation then <URL>),\n"
    "                   markdown or html; nothing changes in code, markup or existing links\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Prints one title<TAB>url line per reference, or the message. Exit status: 0 when every\n"
    "text gave references (with --link: every citation passed its checks), 1 when any gave\n"
    "a message (a failed check is reported as FILE:LINE:COLUMN: message), 2 for a usage\n"
    "error, input that is not valid UTF-8, or a failure to read or write.\n";

namespace {

constexpr std::array<std::pair<std::string_view, LookupSource>, 3> sourceNames{{
    {"typed", LookupSource::typed},
    {"selection", LookupSource::selection},
    {"screen", LookupSource::screen},
}};

constexpr std::array<std::pair<std::string_view, LinkFormat>, 3> formatNames{{
    {"text", LinkFormat::text},
    {"markdown", LinkFormat::markdown},
    {"html", LinkFormat::html},
}};

// Compares whole names and upper and lower case exactly, so "Typed" or "type" finds nothing; the
// caller makes the message.
template <typename Value, std::size_t count>
std::optional<Value> named(std::string_view name,
                           const std::array<std::pair<std::string_view, Value>, count>& names) {
    for (const auto& [known, value] : names) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; nothing when the
// argument is another option, an empty string view when the value is missing.
std::optional<std::string_view> optionValue(std::string_view name, int& i, int argc,
                                            const char* const* argv) {
    const std::string_view argument = argv[i];
    if (argument == name) {
        // Moving i on makes the caller's loop skip the value. The next argument is taken whatever
        // it looks like, so "--source --json" asks for a source named "--json".
        return i + 1 < argc ? std::string_view{argv[++i]} : std::string_view{};
    }
    // The "=" must follow directly, or "--sources" would pass for "--source". In "--source=typed"
    // the name has 8 characters and the value begins at index 9.
    if (argument.starts_with(name) && argument.substr(name.size()).starts_with('=')) {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

// What --link does not go with, once every argument is read.
std::optional<std::string> linkConflict(LookupOptions& options, bool sourceGiven,
                                        bool formatGiven) {
    if (!options.link) {
        // Only an explicit --format is refused; the default format is set in any case and means
        // nothing without --link.
        if (formatGiven) {
            return "--format goes with --link";
        }
        return std::nullopt;
    }
    if (options.lines || sourceGiven) {
        return "--link reads a whole document: --lines and --source do not apply";
    }
    if (options.texts.size() > 1) {
        return "--link reads one FILE";
    }
    // With no FILE or with "-" the document stays unset, which the caller reads as standard input.
    // A file really named "-" can be given as "./-".
    if (!options.texts.empty() && options.texts.front() != "-") {
        options.document = options.texts.front();
    }
    options.texts.clear();
    return std::nullopt;
}

} // namespace

std::variant<LookupOptions, std::string> parseLookupOptions(int argc, const char* const* argv) {
    LookupOptions options;
    bool optionsEnded = false;
    bool sourceGiven = false;
    bool formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" and an empty argument are texts, being shorter than two characters, and after
        // "--" so is everything else, even "--json".
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            options.texts.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--lines") {
            options.lines = true;
        } else if (argument == "--link") {
            options.link = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (const auto name = optionValue("--source", i, argc, argv)) {
            const auto source = named(*name, sourceNames);
            // A missing value arrives as an empty name, which is in no table, so it ends here too.
            if (!source) {
                return "unknown source '" + std::string{*name} +
                       "': use typed, selection or screen";
            }
            options.source = *source;
            sourceGiven = true;
        } else if (const auto name = optionValue("--format", i, argc, argv)) {
            const auto format = named(*name, formatNames);
            if (!format) {
                return "unknown format '" + std::string{*name} + "': use text, markdown or html";
            }
            options.format = *format;
            formatGiven = true;
        } else {
            return "unknown option '" + std::string{argument} + "'";
        }
    }
    // Texts on the command line keep standard input from being read, so --lines would have nothing
    // to split.
    if (options.lines && !options.texts.empty()) {
        return std::string{"--lines reads standard input: give no TEXT"};
    }
    if (auto conflict = linkConflict(options, sourceGiven, formatGiven)) {
        return std::move(*conflict);
    }
    return options;
}

} // namespace veltaro
