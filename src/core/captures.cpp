/*
 * Runs ICU searches on matchers that are cached per thread and pattern. Both public functions get
 * a matcher already reset to their text, then search it with one error status. An ICU error aborts
 * the process instead of passing for "no match".
 */
#include "core/captures.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace veltaro::lookup_detail {

namespace {

void abortOnFailure(UErrorCode status) {
    if (U_FAILURE(status)) {
        std::abort();
    }
}

// A matcher holds the state of one search and must not be shared between threads; each
// thread keeps one per pattern and points it at the next text.
icu::RegexMatcher& matcherFor(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    // Keyed by the pattern's address, so a pattern must stay alive and in place while threads use
    // it.
    thread_local std::unordered_map<const icu::RegexPattern*, std::unique_ptr<icu::RegexMatcher>>
        matchers;
    auto& matcher = matchers[&pattern];
    if (!matcher) {
        UErrorCode status = U_ZERO_ERROR;
        matcher.reset(pattern.matcher(status));
        abortOnFailure(status);
    }
    // The matcher refers to the text without copying it, so the text must outlive the search.
    // reset() does not restore the bounds flags, which an earlier captures() call may have
    // changed.
    matcher->reset(text);
    matcher->useTransparentBounds(false);
    matcher->useAnchoringBounds(true);
    return *matcher;
}

} // namespace

std::vector<CaptureRecord> captures(const icu::RegexPattern& pattern,
                                    const icu::UnicodeString& text, int32_t from) {
    icu::RegexMatcher& matcher = matcherFor(pattern, text);
    UErrorCode status = U_ZERO_ERROR;
    if (from > 0) {
        matcher.region(from, text.length(), status);
        matcher.useTransparentBounds(true);
        // Keeps ^ from matching at `from` merely because the region starts there.
        matcher.useAnchoringBounds(false);
    }
    std::vector<CaptureRecord> records;
    while (matcher.find(status)) {
        CaptureRecord record{matcher.start(status), matcher.end(status), {}};
        for (int32_t group = 1; group <= matcher.groupCount(); ++group) {
            record.groups.push_back(matcher.group(group, status));
        }
        abortOnFailure(status);
        records.push_back(std::move(record));
    }
    // find() also returns false on an error, so the status is checked once more after the loop.
    abortOnFailure(status);
    return records;
}

bool matchesAnywhere(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcherFor(pattern, text).find(status);
    abortOnFailure(status);
    return found;
}

} // namespace veltaro::lookup_detail
