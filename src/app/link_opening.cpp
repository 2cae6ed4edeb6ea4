/*
 * Hands an address to the workspace and records its failure in a request shared with the late
 * callback.
 */
#include "app/link_opening.h"

namespace veltaro {

void LinkOpening::open(Workspace& workspace, const std::string& url,
                       std::function<void()> failedLater) {
    auto request = std::make_shared<Request>(Request{url});
    latest_ = request;
    // Weak, so that replacing latest_ ends the request and lock() then fails.
    const std::weak_ptr<Request> pending = request;
    const bool handed = workspace.openURL(url, [pending, failedLater = std::move(failedLater)] {
        if (const auto request = pending.lock()) {
            request->failed = true;
            if (failedLater) {
                failedLater();
            }
        }
    });
    request->failed = !handed;
}

} // namespace veltaro
