#pragma once

#include "app/observable.h"
#include "app/popup_state.h"
#include "app/shortcut.h"

#include <optional>
#include <string>

namespace veltaro {

// The one observable model behind the popup: the controller writes it, the views read it.
// Every assignment notifies the observers, also one that stores an equal value. Observers
// run after the value is stored, so a view can redraw from the model at once.
class PopupModel : public Observable {
  public:
    const State& state() const { return state_; }
    void setState(State value) { assign(state_, std::move(value)); }

    const std::string& query() const { return query_; }
    void setQuery(std::string value) { assign(query_, std::move(value)); }

    std::optional<Shortcut> shortcut() const { return shortcut_; }
    void setShortcut(std::optional<Shortcut> value) { assign(shortcut_, value); }

    bool accessibilityAllowed() const { return accessibilityAllowed_; }
    void setAccessibilityAllowed(bool value) { assign(accessibilityAllowed_, value); }

    bool captureAllowed() const { return captureAllowed_; }
    void setCaptureAllowed(bool value) { assign(captureAllowed_, value); }

    bool accessibilityRequested() const { return accessibilityRequested_; }
    void setAccessibilityRequested(bool value) { assign(accessibilityRequested_, value); }

    bool captureRequested() const { return captureRequested_; }
    void setCaptureRequested(bool value) { assign(captureRequested_, value); }

    bool canReadScreen() const { return canReadScreen_; }
    void setCanReadScreen(bool value) { assign(canReadScreen_, value); }

    bool focusSearch() const { return focusSearch_; }
    void setFocusSearch(bool value) { assign(focusSearch_, value); }

  private:
    State state_ = popup::Ready{};
    std::string query_;
    std::optional<Shortcut> shortcut_ = Shortcut::optionShift;
    bool accessibilityAllowed_ = false;
    bool captureAllowed_ = false;
    bool accessibilityRequested_ = false;
    bool captureRequested_ = false;
    bool canReadScreen_ = true;
    bool focusSearch_ = false;
};

} // namespace veltaro
