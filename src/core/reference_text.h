#pragma once

#include <cstdint>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

namespace veltaro::lookup_detail {

// The code units of the original text that one code unit of the reference text comes from:
// the whole stretch that was normalised together (a scalar, or a letter with its marks).
struct SourceSpan {
    int32_t begin;
    int32_t end;
};

// The text the citation patterns run on: NFKC, Arabic-Indic digits as ASCII digits, and
// without Arabic diacritics and annotation marks, tatweel and direction marks. With
// `sources`, it is filled with the source span of every code unit of the result.
icu::UnicodeString referenceText(std::u16string_view text,
                                 std::vector<SourceSpan>* sources = nullptr);

} // namespace veltaro::lookup_detail
