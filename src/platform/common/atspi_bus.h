#pragma once

#include "platform/common/deadline.h"
#include "platform/common/glib_handle.h"
#include "platform/result.h"

#include <memory>
#include <optional>
#include <string>

namespace veltaro {

// A private connection to the accessibility bus. Safe on any thread; every request ends by
// its deadline, so a hung bus or application costs at most the time given.
class AtspiBus {
  public:
    // Connects to `address`, else to AT_SPI_BUS_ADDRESS, else to the address that the
    // session bus's org.a11y.Bus gives.
    static Result<std::shared_ptr<const AtspiBus>>
    connect(const std::optional<std::string>& address, Deadline deadline);

    // The reply of a method call, checked against `replyType`.
    Result<VariantPtr> call(const std::string& name, const std::string& path, const char* interface,
                            const char* method, GVariant* parameters, const char* replyType,
                            Deadline deadline) const;
    // A property's value, unboxed from its variant.
    Result<VariantPtr> property(const std::string& name, const std::string& path,
                                const char* interface, const char* property,
                                Deadline deadline) const;

    bool closed() const;
    // The unique name of the registry, which owns the desktop's root.
    const std::string& registry() const { return registry_; }

    AtspiBus(ObjectPtr<GDBusConnection> connection, std::string registry)
        : connection_(std::move(connection)), registry_(std::move(registry)) {}

  private:
    ObjectPtr<GDBusConnection> connection_;
    std::string registry_;
};

} // namespace veltaro
