/*
 * Turns the command line into flags or an error text, and words the message for a start without a
 * display. Nothing here prints, exits or opens a window: the caller gets a value back and acts on
 * it.
 */
#include "app/launch_options.h"

#include <string_view>

namespace veltaro {

const char* const launchUsage =
    "Usage: veltaro [--look-up] [--help] [--version]\n"
    "\n"
    "Turns citations of the Quran and of six hadith collections into links. Select or\n"
    "point at a citation such as \"Quran 2:255\" in any application and press Alt+Shift+Q\n"
    "(or the shortcut chosen in the tray menu). Starting veltaro while it runs opens the\n"
    "popup of the running Veltaro.\n"
    "\n"
    "      --look-up  look up the selected text or the text under the pointer in the\n"
    "                 running Veltaro (starting it if needed), as the shortcut does: the\n"
    "                 command to bind where the desktop gives Veltaro no shortcut\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n";

std::variant<LaunchOptions, std::string> parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    // Starts at 1 because argv[0] is the program's name. The scan goes on after a known option, so
    // "--help --foo" gives the error, not the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--look-up") {
            // The known names were tested above, so any other "--" argument, a bare "--" included,
            // is an error. Plain words and other single-dash arguments fall through unreported.
            options.lookUp = true;
        } else if (argument.starts_with("--")) {
            return "unknown option '" + std::string{argument} + "'";
        }
    }
    return options;
}

std::string noDisplayMessage(const char* display) {
    // The null test comes first, since reading *display through a null pointer is undefined.
    const std::string reason = display == nullptr || *display == '\0'
                                   ? "DISPLAY is not set"
                                   : "the display '" + std::string{display} + "' cannot be opened";
    return "veltaro: Veltaro needs a graphical session (" + reason +
           "). Start it from your desktop session.\n";
}

} // namespace veltaro
