// Feeds the same arbitrary bytes to the fast and the plain reading of the lookup and fails on
// any difference: in the matches of every pattern and in the search.

#include "core/graphemes.h"
#include "core/lookup_input.h"
#include "core/pattern_search.h"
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
            std::fprintf(stderr, "differential_fuzzer: %s failed (line %d)\n", #condition,        \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

void compareMatches(const icu::UnicodeString& text) {
    const PatternSearch fast{text, Reading::fast};
    const PatternSearch plain{text, Reading::plain};
    for (std::size_t i = 0; i < patternCount; ++i) {
        const auto pattern = static_cast<PatternId>(i);
        REQUIRE(fast.matches(pattern) == plain.matches(pattern));
        REQUIRE(fast.matchesAnywhere(pattern) == plain.matchesAnywhere(pattern));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const std::u16string utf16 = toUtf16(text);
    compareMatches(referenceText(cutToGraphemes(utf16, lookupCharacterLimit)));
    REQUIRE(LookupInput::parse(text, LookupSource::typed) ==
            parsePlainly(text, LookupSource::typed));
    return 0;
}
