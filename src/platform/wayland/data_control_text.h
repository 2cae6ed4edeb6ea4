#pragma once

#include "platform/wayland/data_control_device.h"

#include <optional>
#include <string>

namespace veltaro {

// The plain text of a selection, as UTF-8, from the first plain-text type it offers; none
// when it offers none or its owner does not give it in time.
std::optional<std::string> selectionText(DataControlDevice& device, SelectionKind kind,
                                         Deadline deadline);

} // namespace veltaro
