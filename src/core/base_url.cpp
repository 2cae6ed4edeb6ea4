/*
 * Checks an address from left to right and returns the first problem found, as a phrase.
 * baseUrlProblem() strips the scheme, splits the rest into host, port and path, and gives each
 * part to its own helper. The check is purely textual: nothing is decoded, normalised or looked
 * up. The order of the tests decides which phrase is reported when several would apply.
 */
#include "core/base_url.h"

#include <algorithm>
#include <cctype>

namespace veltaro {

namespace {

// Spelled out as ranges so that the result does not depend on the C locale.
bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isUnreserved(char c) {
    return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Letters of other scripts (UTF-8 bytes above ASCII) are allowed: browsers encode them.
bool isBeyondAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

std::optional<std::string_view> withoutScheme(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() >= scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            return url.substr(scheme.size());
        }
    }
    return std::nullopt;
}

std::optional<std::string> hostProblem(std::string_view host) {
    if (host.empty()) {
        return "has no host";
    }
    if (host.front() == '[') {
        // A lone "[" also stops here, so the substr below has at least two characters to strip.
        if (host.back() != ']') {
            return "has an IPv6 address without its closing bracket";
        }
        // Tests the characters only, without counting groups; the dot admits forms such as
        // ::ffff:1.2.3.4.
        const std::string_view address = host.substr(1, host.size() - 2);
        const bool plausible = address.find(':') != std::string_view::npos &&
                               std::all_of(address.begin(), address.end(), [](char c) {
                                   return isHexDigit(c) || c == ':' || c == '.';
                               });
        return plausible ? std::nullopt : std::optional<std::string>("has an invalid IPv6 address");
    }
    // The general test below would reject "%" too; testing it first gives the more exact phrase.
    if (host.find('%') != std::string_view::npos) {
        return "has a percent-encoded character in its host";
    }
    if (!std::all_of(host.begin(), host.end(),
                     [](char c) { return isUnreserved(c) || isBeyondAscii(c); })) {
        return "has a character in its host that no host name has";
    }
    return std::nullopt;
}

// The length and digit tests guard std::stoi, which throws on empty or oversized input. 65535
// passes and 65536 fails; so does the empty port of "example.org:".
std::optional<std::string> portProblem(std::string_view port) {
    const bool number =
        !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoi(std::string(port)) <= 65535;
    return number ? std::nullopt
                  : std::optional<std::string>("has a port that is not a number from 0 to 65535");
}

std::optional<std::string> pathProblem(std::string_view path) {
    constexpr std::string_view allowed = "!$&'()*+,;=:@/";
    for (std::size_t at = 0; at < path.size(); ++at) {
        const char c = path[at];
        if (c == '%') {
            // The bounds test runs before the two reads: "%4" stops with 2 >= 2, while "%41"
            // passes.
            if (at + 2 >= path.size() || !isHexDigit(path[at + 1]) || !isHexDigit(path[at + 2])) {
                return "has a percent sign in its path that does not start an escape";
            }
            at += 2;
        } else if (!isUnreserved(c) && !isBeyondAscii(c) &&
                   allowed.find(c) == std::string_view::npos) {
            return "has a character in its path that a URL must percent-encode";
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> baseUrlProblem(std::string_view url) {
    const auto rest = withoutScheme(url);
    if (!rest) {
        return "is not an http or https address";
    }
    if (rest->find_first_of("?#") != std::string_view::npos) {
        return "has a query or a fragment";
    }
    // Without a slash, find() gives npos and min() turns it into the length, leaving an empty
    // path. "example.org:8080/a" splits at 16 into "example.org:8080" and "/a".
    const std::size_t pathStart = std::min(rest->find('/'), rest->size());
    const std::string_view authority = rest->substr(0, pathStart);
    // Must precede the port split, or "user:word@host" would be reported as a bad port.
    if (authority.find('@') != std::string_view::npos) {
        return "names a user";
    }
    // A colon after the host (after the closing bracket of an IPv6 address) starts the port.
    const std::size_t bracket = authority.starts_with('[') ? authority.find(']') : 0;
    // For "[::1]:80" the search starts at the bracket, 4, and finds the colon at 5. Without a
    // closing bracket no port is split off, so hostProblem() sees the whole authority.
    const std::size_t colon =
        bracket == std::string_view::npos ? std::string_view::npos : authority.find(':', bracket);
    const std::string_view host = authority.substr(0, colon);
    if (auto problem = hostProblem(host)) {
        return problem;
    }
    if (colon != std::string_view::npos) {
        if (auto problem = portProblem(authority.substr(colon + 1))) {
            return problem;
        }
    }
    return pathProblem(rest->substr(pathStart));
}

} // namespace veltaro
