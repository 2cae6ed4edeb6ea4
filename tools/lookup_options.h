#pragma once

#include "core/lookup_source.h"

#include <string>
#include <variant>
#include <vector>

namespace veltaro {

struct LookupOptions {
    LookupSource source = LookupSource::typed;
    bool json = false;
    bool lines = false;
    bool help = false;
    bool version = false;
    // The TEXT arguments; none means the text comes from standard input.
    std::vector<std::string> texts;
};

// The options of the command line, or what is wrong with it.
std::variant<LookupOptions, std::string> parseLookupOptions(int argc, const char* const* argv);

extern const char* const lookupUsage;

} // namespace veltaro
