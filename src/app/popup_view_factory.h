#pragma once

#include "app/popup_model.h"
#include "platform/popup_window.h"

#include <functional>
#include <memory>
#include <string>

namespace veltaro {

// What the popup's controls ask of the controller.
struct PopupCallbacks {
    std::function<void(const std::string& text)> search;
    std::function<void()> readScreen;
    std::function<void()> openSetup;
    std::function<void()> backToLookup;
    std::function<void()> allowSelection;
    std::function<void()> allowScreen;
    std::function<void()> refreshPermissions;
    std::function<void()> close;
};

// Builds the popup panel with its view tree, drawn from the model. The view layer
// implements it; the controller calls it once, on first use.
class PopupViewFactory {
  public:
    virtual ~PopupViewFactory() = default;

    virtual std::unique_ptr<PopupWindow> createPopup(PopupModel& model,
                                                     PopupCallbacks callbacks) = 0;
};

} // namespace veltaro
