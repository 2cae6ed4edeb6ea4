#pragma once

#include "core/pattern_search.h"

#include <cstdint>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

namespace veltaro::lookup_detail {

// The text the citation patterns run on: NFKC, Arabic-Indic digits as ASCII digits, and
// without Arabic diacritics and annotation marks, tatweel and direction marks.
icu::UnicodeString referenceText(std::u16string_view text, Reading reading);

// The code units of the original text that one code unit of the reference text comes from:
// the whole stretch that was normalised together (a scalar, or a letter with its marks).
struct SourceSpan {
    int32_t begin;
    int32_t end;
};

// The same text, with `sources` filled with the source span of every code unit of it.
icu::UnicodeString referenceText(std::u16string_view text, std::vector<SourceSpan>& sources);

} // namespace veltaro::lookup_detail
