#pragma once

#include "core/lookup_source.h"
#include "link_format.h"

#include <optional>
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
    // --link: the document is written back with its citations made links.
    bool link = false;
    LinkFormat format = LinkFormat::text;
    // The FILE of --link; none (or "-") means standard input.
    std::optional<std::string> document;
};

// The options of the command line, or what is wrong with it.
std::variant<LookupOptions, std::string> parseLookupOptions(int argc, const char* const* argv);

extern const char* const lookupUsage;

} // namespace veltaro
