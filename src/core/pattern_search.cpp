#include "core/pattern_search.h"

#include <cstdlib>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace veltaro::lookup_detail {

namespace {

void abortOnFailure(UErrorCode status) {
    if (U_FAILURE(status)) {
        std::abort();
    }
}

// A matcher holds the state of one search and must not be shared between threads; each
// thread keeps one per pattern and points it at the next text.
icu::RegexMatcher& matcherFor(PatternId pattern, const icu::UnicodeString& text, int32_t from) {
    thread_local std::array<std::unique_ptr<icu::RegexMatcher>, patternCount> matchers;
    auto& matcher = matchers[static_cast<std::size_t>(pattern)];
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher) {
        matcher.reset(compiledPattern(pattern).matcher(status));
        abortOnFailure(status);
    }
    matcher->reset(text);
    // Transparent bounds let the look-behinds see the text before the region.
    matcher->useTransparentBounds(from > 0);
    matcher->useAnchoringBounds(from == 0);
    if (from > 0) {
        matcher->region(from, text.length(), status);
        abortOnFailure(status);
    }
    return *matcher;
}

PatternMatch matchOf(const icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    PatternMatch match;
    match.whole = {matcher.start(status), matcher.end(status)};
    for (int32_t group = 1; group <= matcher.groupCount(); ++group) {
        match.groups[static_cast<std::size_t>(group - 1)] = {matcher.start(group, status),
                                                             matcher.end(group, status)};
    }
    abortOnFailure(status);
    return match;
}

bool hasDecimalDigit(const icu::UnicodeString& text) {
    const char16_t* units = text.getBuffer();
    const int32_t length = text.length();
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units, i, length, c);
        if (c < 0x80 ? c >= '0' && c <= '9' : u_isdigit(c)) {
            return true;
        }
    }
    return false;
}

} // namespace

PatternSearch::PatternSearch(const icu::UnicodeString& text, Reading reading, int32_t from)
    : text_(text), from_(from), searched_(reading == Reading::plain || hasDecimalDigit(text)) {}

std::vector<PatternMatch> PatternSearch::matches(PatternId pattern) const {
    if (!searched_) {
        return {};
    }
    icu::RegexMatcher& matcher = matcherFor(pattern, text_, from_);
    std::vector<PatternMatch> found;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher.find(status)) {
        found.push_back(matchOf(matcher));
    }
    abortOnFailure(status);
    return found;
}

bool PatternSearch::matchesAnywhere(PatternId pattern) const {
    if (!searched_) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcherFor(pattern, text_, from_).find(status);
    abortOnFailure(status);
    return found;
}

std::u16string_view PatternSearch::textOf(TextSpan span) const {
    if (span.start < 0) {
        return {};
    }
    return std::u16string_view{text_.getBuffer(), static_cast<std::size_t>(text_.length())}.substr(
        static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start));
}

} // namespace veltaro::lookup_detail
