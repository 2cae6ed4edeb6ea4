/*
 * Refuses a load for the page already shown or last requested, so repeated updates do not restart
 * it.
 */
#include "app/page_preview.h"

namespace veltaro {

bool PreviewCoordinator::shouldLoad(const std::optional<std::string>& currentURL,
                                    const std::string& url) {
    if (currentURL == url || lastRequestedURL_ == url) {
        return false;
    }
    lastRequestedURL_ = url;
    return true;
}

} // namespace veltaro
