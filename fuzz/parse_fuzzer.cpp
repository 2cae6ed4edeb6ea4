// Feeds arbitrary bytes to LookupInput::parse with every source and checks what it promises.

#include "core/citations.h"
#include "core/lookup_input.h"
#include "core/lookup_prefix.h"
#include "core/number_checks.h"
#include "core/reference_text.h"
#include "core/site_settings.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace veltaro;

#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "parse_fuzzer: %s failed (line %d)\n", #condition, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A decimal number without leading zeros that is at most `highest`; the text after it stays in
// `text`. Zero when there is none.
std::int64_t takeNumber(std::string_view& text, std::int64_t highest) {
    // At most six digits are read, so the value stays below 1,000,000 and cannot overflow; a
    // seventh digit stays in the text, where the callers refuse it. The digits are removed even
    // when the number is refused: "007" gives 0 and leaves nothing, while "2:255" gives 2 and
    // leaves ":255".
    std::size_t length = 0;
    std::int64_t value = 0;
    while (length < text.size() && length < 6 && text[length] >= '0' && text[length] <= '9') {
        value = value * 10 + (text[length] - '0');
        ++length;
    }
    const bool wellFormed = length > 0 && text[0] != '0' && value <= highest;
    text.remove_prefix(length);
    return wellFormed ? value : 0;
}

// Accepts "surah:ayah" or "surah:first-last" and nothing after it. "2:255-257" reads 2, then 255,
// then 257, and passes as 257 > 255; "2:255-255" fails, since a range must have more than one
// ayah.
bool isQuranNumber(std::string_view text) {
    const std::int64_t surah = takeNumber(text, 114);
    if (surah == 0 || !text.starts_with(':')) {
        return false;
    }
    text.remove_prefix(1);
    // The surah is 1 to 114 here, as zero has been turned away, so the index is 0 to 113.
    const std::int64_t count = lookup_detail::ayahCounts[static_cast<std::size_t>(surah - 1)];
    const std::int64_t first = takeNumber(text, count);
    if (first == 0) {
        return false;
    }
    if (text.empty()) {
        return true;
    }
    if (!text.starts_with('-')) {
        return false;
    }
    text.remove_prefix(1);
    const std::int64_t last = takeNumber(text, count);
    // A refused last number is 0, which is never above the first, so this comparison rejects it
    // too.
    return last > first && text.empty();
}

// A number within the collection's count, with at most one lower-case letter after it: "12a"
// passes, "12A" and "12ab" do not.
bool isHadithNumber(std::string_view text, Collection collection) {
    if (takeNumber(text, lookup_detail::hadithCount(collection)) == 0) {
        return false;
    }
    return text.empty() || (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z');
}

void checkReferences(const std::vector<Reference>& references) {
    REQUIRE(!references.empty() && references.size() <= 10);
    const auto sites = currentSites();
    for (std::size_t i = 0; i < references.size(); ++i) {
        const Reference& reference = references[i];
        // Compares each reference with those before it, so a duplicate fails; with ten at most,
        // that is 45 comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            REQUIRE(references[j] != reference);
        }
        if (reference.collection == Collection::quran) {
            REQUIRE(isQuranNumber(reference.number));
            // The added slash makes the base URL end at a path boundary, so a longer host name
            // that merely begins the same way does not pass.
            REQUIRE(reference.url().starts_with(sites->quran.baseUrl + "/"));
        } else {
            REQUIRE(isHadithNumber(reference.number, reference.collection));
            REQUIRE(reference.url().starts_with(sites->hadith.baseUrl + "/"));
        }
    }
}

void check(const Search& search) {
    if (const auto* references = search.referenceList()) {
        checkReferences(*references);
    } else {
        REQUIRE(!search.message()->empty());
    }
}

// The citations of a text that the cut leaves whole are those that parse reads, each
// occurrence on its own, with byte ranges in text order on character boundaries.
void checkCitations(std::string_view text, const Search& typed) {
    const std::u16string utf16 = toUtf16(text);
    std::vector<lookup_detail::SourceSpan> sources;
    // Recording the source spans must not change the normalised text. This comes before the return
    // below, so it is checked for cut texts as well.
    REQUIRE(lookup_detail::referenceText(utf16, sources) ==
            lookup_detail::referenceText(utf16, lookup_detail::Reading::plain));
    if (lookupPrefix(text).cut) {
        return;
    }
    std::vector<Reference> distinct;
    bool failedCheck = false;
    std::size_t previousBegin = 0;
    for (const auto& citation : LookupInput::citations(text)) {
        // Each range holds at least one byte and stays within the text. Begins may not go
        // backwards.
        REQUIRE(previousBegin <= citation.begin && citation.begin < citation.end &&
                citation.end <= text.size());
        // A UTF-8 continuation byte has the form 10xxxxxx, so a citation may not begin on one:
        // 0xA7 & 0xC0 is 0x80 and fails, 0xD9 & 0xC0 is 0xC0 and passes.
        REQUIRE((static_cast<unsigned char>(text[citation.begin]) & 0xC0) != 0x80);
        previousBegin = citation.begin;
        if (const auto* reference = std::get_if<Reference>(&citation.outcome)) {
            // Keeps the first occurrence in text order, so "2:255, 1:1, 2:255" leaves two
            // references.
            if (std::find(distinct.begin(), distinct.end(), *reference) == distinct.end()) {
                distinct.push_back(*reference);
            }
        } else {
            failedCheck = true;
        }
    }
    // One citation that fails its check makes the whole parse a message, however many others are
    // good. It is tested before the count, so the message about ten references is required only
    // when every citation is good.
    if (failedCheck) {
        REQUIRE(typed.message() != nullptr);
    } else if (distinct.size() > 10) {
        REQUIRE(*typed.message() == "Look up up to 10 references at a time.");
    } else if (!distinct.empty()) {
        // With no citation at all, nothing further is required of the parse here.
        REQUIRE(typed == Search::references(distinct));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const Search typed = LookupInput::parse(text, LookupSource::typed);
    const Search selection = LookupInput::parse(text, LookupSource::selection);
    const Search screen = LookupInput::parse(text, LookupSource::screen);
    check(typed);
    check(screen);
    checkCitations(text, typed);
    // The source changes nothing but the message given when nothing is found.
    REQUIRE(selection == typed);
    // The screen's message may differ from the typed one, but both sources must agree on whether
    // there are references.
    REQUIRE((screen.referenceList() != nullptr) == (typed.referenceList() != nullptr));
    if (typed.referenceList()) {
        REQUIRE(screen == typed);
    }
    return 0;
}
