#include "core/pattern_search.h"

#include "core/citation_matcher.h"
#include "core/regex_classes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unicode/utf16.h>

namespace veltaro::lookup_detail {

namespace {

void abortOnFailure(UErrorCode status) {
    if (U_FAILURE(status)) {
        std::abort();
    }
}

// A matcher holds the state of one search and must not be shared between threads; each
// thread keeps one per pattern and points it at the next text, searching from `from` on with
// transparent bounds, so that the look-behinds see the text before it, and with ^ and $ at
// the ends of the whole text.
icu::RegexMatcher& matcherFor(PatternId pattern, const icu::UnicodeString& text, int32_t from) {
    thread_local std::array<std::unique_ptr<icu::RegexMatcher>, patternCount> matchers;
    auto& matcher = matchers[static_cast<std::size_t>(pattern)];
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher) {
        matcher.reset(compiledPattern(pattern).matcher(status));
        abortOnFailure(status);
    }
    matcher->reset(text);
    if (from > 0) {
        matcher->region(from, text.length(), status);
        abortOnFailure(status);
        matcher->useTransparentBounds(true);
        matcher->useAnchoringBounds(false);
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

} // namespace

std::optional<PatternMatch> icuMatchAt(PatternId pattern, const icu::UnicodeString& text,
                                       int32_t start) {
    icu::RegexMatcher& matcher = matcherFor(pattern, text, start);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher.lookingAt(status);
    abortOnFailure(status);
    return found ? std::optional{matchOf(matcher)} : std::nullopt;
}

PatternSearch::PatternSearch(const icu::UnicodeString& text, Reading reading, int32_t from)
    : text_(text), reading_(reading), from_(from) {
    if (reading == Reading::fast) {
        starts_.emplace(this->text());
    }
    searched_ = reading == Reading::plain || starts_->hasDecimalDigit();
}

std::vector<PatternMatch> PatternSearch::matches(PatternId pattern) const {
    if (!searched_) {
        return {};
    }
    if (reading_ == Reading::fast && !leadingWords(pattern).empty()) {
        return matchesFromStarts(pattern);
    }
    if (reading_ == Reading::fast && !mayMatchFromTheStart(pattern)) {
        return {};
    }
    return plainMatches(pattern);
}

// The patterns anchored to the start of the text begin with \s* and then a digit or one of
// their first characters (which fold to themselves: ASCII and Arabic). A search from within
// the text finds none of them.
bool PatternSearch::mayMatchFromTheStart(PatternId pattern) const {
    const std::u16string_view units = text();
    auto first = static_cast<int32_t>(std::find_if_not(units.begin(), units.end(), isRegexSpace) -
                                      units.begin());
    if (from_ > 0 || first == static_cast<int32_t>(units.size())) {
        return false;
    }
    UChar32 c;
    U16_NEXT(units.data(), first, static_cast<int32_t>(units.size()), c);
    const std::u16string_view others = anchoredFirstCharacters(pattern);
    return isDecimalDigit(c) ||
           (c <= 0xFFFF && std::any_of(others.begin(), others.end(),
                                       [c](char16_t other) { return foldsTo(c, other); }));
}

std::vector<PatternMatch> PatternSearch::plainMatches(PatternId pattern) const {
    icu::RegexMatcher& matcher = matcherFor(pattern, text_, from_);
    std::vector<PatternMatch> found;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher.find(status)) {
        found.push_back(matchOf(matcher));
    }
    abortOnFailure(status);
    return found;
}

// A match found by searching from the start of the text begins at one of the starts, and is
// the match that the pattern gives there: read by hand for the citation patterns, else by ICU.
std::vector<PatternMatch> PatternSearch::matchesFromStarts(PatternId pattern) const {
    const std::u16string_view units = text();
    const bool byHand = hasCitationMatcher(pattern);
    std::vector<PatternMatch> found;
    int32_t searchFrom = from_;
    for (const PatternStarts::Start& start : starts_->all()) {
        if (!start.begins(pattern) || start.position < searchFrom) {
            continue;
        }
        if (auto match = byHand ? citationMatchAt(pattern, units, start.position)
                                : icuMatchAt(pattern, text_, start.position)) {
            found.push_back(*match);
            searchFrom = match->whole.end;
        }
    }
    return found;
}

bool PatternSearch::matchesAnywhere(PatternId pattern) const {
    if (!searched_) {
        return false;
    }
    if (reading_ == Reading::fast && !leadingWords(pattern).empty()) {
        return !matchesFromStarts(pattern).empty();
    }
    if (reading_ == Reading::fast && !mayMatchFromTheStart(pattern)) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcherFor(pattern, text_, from_).find(status);
    abortOnFailure(status);
    return found;
}

std::u16string_view PatternSearch::text() const {
    return {text_.getBuffer(), static_cast<std::size_t>(text_.length())};
}

std::u16string_view PatternSearch::textOf(TextSpan span) const {
    if (span.start < 0) {
        return {};
    }
    return text().substr(static_cast<std::size_t>(span.start),
                         static_cast<std::size_t>(span.end - span.start));
}

} // namespace veltaro::lookup_detail
