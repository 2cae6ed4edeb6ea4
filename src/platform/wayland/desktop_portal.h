#pragma once

#include "platform/common/dbus_calls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace veltaro {

// The desktop portal (org.freedesktop.portal.Desktop) over a private session-bus
// connection, made at the first call and made again when the bus closed it. Safe on any
// thread: a request waits for its answer on the caller's thread, within the caller's
// deadline. Sessions that a portal opens live as long as the connection they came on.
class DesktopPortal {
  public:
    // A request's answer: 0 granted, 1 refused by the user, 2 failed; with its results.
    struct Response {
        std::uint32_t code = 2;
        VariantPtr results; // a{sv}
    };

    // Calls a method that answers through a Request object. `parameters` gets the call's
    // options, which hold the request's handle token already, adds its own and returns the
    // floating parameters with them. Fails when the call fails or no answer comes by the
    // deadline (the request is then closed).
    Result<Response> request(const char* interface, const char* method,
                             const std::function<GVariant*(GVariantBuilder& options)>& parameters,
                             Deadline deadline);
    // A plain method call on the portal object; takes a floating `parameters`.
    Result<VariantPtr> call(const char* interface, const char* method, GVariant* parameters,
                            const char* replyType, Deadline deadline);
    // The interface's "version" property; none (0) when the portal lacks the interface.
    std::uint32_t version(const char* interface, Deadline deadline);

    // The connection that requests go on, made now if there is none: the one on which the
    // signals of the sessions opened through it come.
    Result<ObjectPtr<GDBusConnection>> connection(Deadline deadline);

    // A fresh token for a request or a session handle.
    std::string newToken();

  private:
    struct Link {
        ObjectPtr<GDBusConnection> connection;
        std::string sender; // the unique name as request paths spell it
    };
    Result<std::shared_ptr<const Link>> link(Deadline deadline);

    std::mutex mutex_;
    std::shared_ptr<const Link> link_;
};

} // namespace veltaro
