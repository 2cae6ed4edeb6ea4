#pragma once

#include "core/pattern_search.h"

#include <string_view>
#include <unicode/unistr.h>

namespace veltaro::lookup_detail {

// The text the citation patterns run on: NFKC, Arabic-Indic digits as ASCII digits, and
// without Arabic diacritics and annotation marks, tatweel and direction marks.
icu::UnicodeString referenceText(std::u16string_view text, Reading reading);

} // namespace veltaro::lookup_detail
