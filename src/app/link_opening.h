#pragma once

#include "platform/workspace.h"

#include <functional>
#include <memory>
#include <string>

namespace veltaro {

// The latest request to open an address in the browser and whether it failed: at once, or
// later when the workspace learns it. A newer request replaces the older one, whose late
// failure is then dropped, as is one that comes after this object has gone.
class LinkOpening {
  public:
    LinkOpening() = default;
    // Not copied: a late failure belongs to the one owner that asked.
    LinkOpening(const LinkOpening&) = delete;
    LinkOpening& operator=(const LinkOpening&) = delete;

    // `failedLater` runs on the main thread when this request's failure becomes known only
    // after the call has returned.
    void open(Workspace& workspace, const std::string& url, std::function<void()> failedLater);
    bool failed() const { return latest_ && latest_->failed; }
    // The address of the latest request; empty before the first.
    std::string url() const { return latest_ ? latest_->url : std::string(); }

  private:
    struct Request {
        std::string url;
        bool failed = false;
    };
    std::shared_ptr<Request> latest_;
};

} // namespace veltaro
