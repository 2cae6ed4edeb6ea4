#pragma once

#include <string>
#include <variant>

namespace veltaro {

// What the command line of `veltaro` asks for. Single-dash arguments (-platform,
// -session ID and the other options of the toolkit) are left to the toolkit.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    // Look up as the global shortcut does, in the running Veltaro.
    bool lookUp = false;
};

// The options, or what is wrong with the command line.
std::variant<LaunchOptions, std::string> parseLaunchOptions(int argc, const char* const* argv);

extern const char* const launchUsage;

// Why Veltaro cannot start without a display; `display` is the DISPLAY it tried, if any.
std::string noDisplayMessage(const char* display);

} // namespace veltaro
