// Feeds the same arbitrary bytes to the fast and the plain reading of the lookup and fails on
// any difference: in the part of the text that the lookup reads (also under small limits, so
// that short inputs reach every cut), in the normalised text, in the match that each hand-read
// pattern gives at every position beside ICU's, in the matches of every pattern (also from a
// position within the text on) and in the search.

#include "core/citation_matcher.h"
#include "core/lookup_input.h"
#include "core/lookup_prefix.h"
#include "core/pattern_search.h"
#include "core/patterns.h"
#include "core/reference_text.h"
#include "core/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace veltaro;
using namespace veltaro::lookup_detail;

#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "differential_fuzzer: %s failed (line %d)\n", #condition,         \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Short texts only: this costs an ICU match per position and pattern.
void compareMatchersAtEveryStart(const icu::UnicodeString& text) {
    if (text.length() > 256) {
        return;
    }
    const std::u16string_view units{text.getBuffer(), static_cast<std::size_t>(text.length())};
    for (std::size_t i = 0; i < patternCount; ++i) {
        const auto pattern = static_cast<PatternId>(i);
        if (!hasCitationMatcher(pattern)) {
            continue;
        }
        for (int32_t start = 0; start < text.length(); start = text.moveIndex32(start, 1)) {
            REQUIRE(citationMatchAt(pattern, units, start) == icuMatchAt(pattern, text, start));
        }
    }
}

void comparePrefixes(std::string_view text, TextLimits limits) {
    const LookupPrefix prefix = lookupPrefix(text, limits);
    REQUIRE(prefix == plainLookupPrefix(text, limits));
    REQUIRE(lookupPrefix(text.substr(0, prefix.decidedBy), limits) == prefix);
}

void compareSearches(const icu::UnicodeString& text, int32_t from) {
    const PatternSearch fast{text, Reading::fast, from};
    const PatternSearch plain{text, Reading::plain, from};
    for (std::size_t i = 0; i < patternCount; ++i) {
        const auto pattern = static_cast<PatternId>(i);
        REQUIRE(fast.matches(pattern) == plain.matches(pattern));
        REQUIRE(fast.matchesAnywhere(pattern) == plain.matchesAnywhere(pattern));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    comparePrefixes(text, {});
    if (size >= 2) {
        comparePrefixes(text.substr(2), {data[0] % 16u, 1 + data[1] % 8u});
    }
    const std::u16string cut = toUtf16(lookupText(text));
    const icu::UnicodeString normalised = referenceText(cut, Reading::plain);
    REQUIRE(referenceText(cut, Reading::fast) == normalised);
    compareMatchersAtEveryStart(normalised);
    compareSearches(normalised, 0);
    if (size >= 1 && normalised.length() > 0) {
        compareSearches(normalised, data[0] % normalised.length());
    }
    REQUIRE(LookupInput::parse(text, LookupSource::typed) ==
            parsePlainly(text, LookupSource::typed));
    return 0;
}
