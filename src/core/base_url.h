#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

// Why the text cannot be the base address of a site's links, in a phrase that follows "it";
// none when it can. A base address is an absolute http or https URL: a host name, IPv4 or
// bracketed IPv6 address, an optional port and an optional path, and nothing a link would
// carry wrongly: no user, query, fragment, percent sign in the host, or character that a URL
// must percent-encode.
std::optional<std::string> baseUrlProblem(std::string_view url);

} // namespace veltaro
