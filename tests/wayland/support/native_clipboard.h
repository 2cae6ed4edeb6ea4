#pragma once

#include "platform/pasteboard.h"
#include "support/child_process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::test {

// Another application's clipboard (or, with "--primary" first, primary selection), served
// through data control by helpers/data_control_owner: TYPE DATA pairs, where DATA "@hang"
// is never written and "@bytes:N" is N bytes of patternBytes(N). Returned once it owns it.
std::unique_ptr<ChildProcess> clipboardOwner(std::vector<std::string> typesAndData);

// What data_control_owner writes for "@bytes:N".
Bytes patternBytes(std::size_t size);

// What a native application pasting the type gets (wl-paste); none when that fails.
std::optional<Bytes> pasted(const std::string& type);

} // namespace veltaro::test
