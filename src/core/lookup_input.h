#pragma once

#include "core/lookup_source.h"
#include "core/search.h"

#include <string_view>

namespace veltaro {

// Whether a text is all there was, or what a caller kept of a longer one: its lookupPrefix,
// trimmed or not.
enum class TextEnd { whole, cut };

} // namespace veltaro

namespace veltaro::LookupInput {

// The citations in a UTF-8 text (ill-formed sequences read as U+FFFD), each within the
// standard numbering, in text order without repeats; or one message saying why there is
// nothing to look up. Any thread may call it, also several at once.
Search parse(std::string_view utf8Text, LookupSource source);
// The same for what a caller kept of a text: a citation that runs into the end of a cut text
// may have lost the rest of its number there, so it is none.
Search parse(std::string_view utf8Text, LookupSource source, TextEnd end);

} // namespace veltaro::LookupInput

namespace veltaro::lookup_detail {

// The same as LookupInput::parse, read the plain way: every pattern searched with ICU over
// the whole normalised text. The reference that the tests and the differential fuzz target
// hold parse to.
Search parsePlainly(std::string_view utf8Text, LookupSource source);

} // namespace veltaro::lookup_detail
