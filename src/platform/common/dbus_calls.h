#pragma once

#include "platform/common/deadline.h"
#include "platform/common/glib_handle.h"
#include "platform/result.h"

#include <string>

namespace veltaro {

// A private connection to the bus at `address`, set up within the deadline.
Result<ObjectPtr<GDBusConnection>> connectToBus(const std::string& address, Deadline deadline);
// A private connection to the session bus.
Result<ObjectPtr<GDBusConnection>> connectToSessionBus(Deadline deadline);

// The reply of a method call, checked against `replyType`. Takes a floating `parameters`.
Result<VariantPtr> callMethod(GDBusConnection* connection, GDBusCallFlags flags,
                              const std::string& name, const std::string& path,
                              const char* interface, const char* method, GVariant* parameters,
                              const char* replyType, Deadline deadline);

} // namespace veltaro
