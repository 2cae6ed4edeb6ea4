#pragma once

#include "app/observable.h"

#include <optional>
#include <string>

namespace veltaro {

// Whether the preview is loading a page; the result list's spinner follows it.
class PreviewModel : public Observable {
  public:
    bool isLoading() const { return isLoading_; }
    void setLoading(bool value) { assign(isLoading_, value); }

  private:
    bool isLoading_ = false;
};

// Decides when the preview loads the shown reference's page and reports its navigations.
// The web view calls it on the main thread.
class PreviewCoordinator {
  public:
    explicit PreviewCoordinator(PreviewModel& model) : model_(model) {}

    // Whether an update of the preview to `url` must load it, given the page the web view
    // shows now. Records the request when it must.
    bool shouldLoad(const std::optional<std::string>& currentURL, const std::string& url);

    void didStartNavigation() { model_.setLoading(true); }
    void didFinishNavigation() { model_.setLoading(false); }
    // Also a failure before the page arrived ends the loading state.
    void didFailNavigation() { model_.setLoading(false); }

    const std::optional<std::string>& lastRequestedURL() const { return lastRequestedURL_; }

  private:
    PreviewModel& model_;
    std::optional<std::string> lastRequestedURL_;
};

} // namespace veltaro
