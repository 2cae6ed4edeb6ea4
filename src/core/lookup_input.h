#pragma once

#include "core/lookup_source.h"
#include "core/search.h"

#include <string_view>

namespace veltaro::LookupInput {

// The citations in a UTF-8 text (ill-formed sequences read as U+FFFD), each within the
// standard numbering, in text order without repeats; or one message saying why there is
// nothing to look up. Any thread may call it, also several at once.
Search parse(std::string_view utf8Text, LookupSource source);

} // namespace veltaro::LookupInput

namespace veltaro::lookup_detail {

// The same as LookupInput::parse, read the plain way: every pattern searched with ICU over
// the whole normalised text. The reference that the tests and the differential fuzz target
// hold parse to.
Search parsePlainly(std::string_view utf8Text, LookupSource source);

} // namespace veltaro::lookup_detail
