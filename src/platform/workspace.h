#pragma once

#include "platform/process.h"

#include <optional>
#include <string>

namespace veltaro {

class Workspace {
  public:
    virtual ~Workspace() = default;

    // The process of the application that has the user's focus.
    virtual std::optional<Pid> frontmostProcessID() = 0;
    // Opens an address in the default handler (the browser, the settings); true on success.
    virtual bool openURL(const std::string& url) = 0;
    // Ends the application's event loop.
    virtual void terminate() = 0;
};

} // namespace veltaro
