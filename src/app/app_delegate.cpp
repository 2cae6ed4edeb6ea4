/*
 * Runs the popup's cycle: it opens at a point, shows one state after another and closes. A lookup
 * starts with begin, which drops earlier work and sets the anchor; render then shows a state
 * there, making the popup and the click monitor when they are missing. The popup's buttons come
 * back through callbacks that hold the controller weakly. The hotkey, a click outside and the
 * close callback end in dismiss, which cancels the work, empties the model and removes the
 * monitor.
 */
#include "app/app_delegate.h"

#include "app/popup_metrics.h"

namespace veltaro {

std::shared_ptr<AppDelegate> AppDelegate::create(const ControllerServices& services,
                                                 TextCapture& textCapture,
                                                 PopupViewFactory& popupViewFactory) {
    // The constructor is private, which rules out std::make_shared. The shared pointer must exist
    // before any callback is made, since weakly() relies on weak_from_this().
    return std::shared_ptr<AppDelegate>(new AppDelegate(services, textCapture, popupViewFactory));
}

AppDelegate::AppDelegate(const ControllerServices& services, TextCapture& textCapture,
                         PopupViewFactory& popupViewFactory)
    : services_(services), textCapture_(textCapture), popupViewFactory_(popupViewFactory) {}

void AppDelegate::begin(Point at) {
    clearWork();
    anchor_ = at;
    model_.setQuery("");
    model_.setFocusSearch(false);
    // A place that is not the pointer has nothing of the user's around it to read.
    model_.setCanReadScreen(services_.screens.pointerKnown());
    updatePermissions();
}

void AppDelegate::render(State state, bool focus) {
    // Height and focus are read from the state before it is moved into the model.
    double height = popupHeight(state);
    bool focusSearch = focusesSearch(state);
    model_.setState(std::move(state));
    if (focus) {
        model_.setFocusSearch(focusSearch);
    }
    Overlay& popup = overlay();
    popup.anchor = anchor_;
    popup.resize(height);
    if (!popup.window().isVisible()) {
        popup.window().orderFrontRegardless();
    }
    if (focus) {
        popup.window().makeKeyWindow();
    }
    // One monitor serves the popup while it is shown; later renders find the token and add no
    // second one.
    if (!clickMonitor_) {
        installClickMonitor();
    }
}

void AppDelegate::dismiss() {
    clearWork();
    overlay().window().orderOut();
    model_.setQuery("");
    model_.setState(popup::Ready{});
    model_.setFocusSearch(false);
    model_.setCanReadScreen(true);
    if (clickMonitor_) {
        services_.mouseMonitor.removeMonitor(*clickMonitor_);
        clickMonitor_.reset();
    }
}

// Pressed while the popup has the keyboard or lies under the pointer, the hotkey closes it. When
// the popup is visible elsewhere without the keyboard, it is closed and a new lookup starts at the
// pointer.
void AppDelegate::hotkeyPressed() {
    Point p = services_.screens.pointerLocation();
    PopupWindow& window = overlay().window();
    if (window.isVisible()) {
        if (window.isKeyWindow() || window.frame().contains(p)) {
            dismiss();
            return;
        }
        dismiss();
    }
    lookupSelection(p, true);
}

void AppDelegate::updatePermissions() {
    bool accessibility = services_.permissions.accessibilityTrusted();
    bool capture = services_.permissions.screenCaptureAllowed();
    // Writing only changes keeps an unchanged permission from redrawing the popup.
    if (accessibility != model_.accessibilityAllowed()) {
        model_.setAccessibilityAllowed(accessibility);
    }
    if (capture != model_.captureAllowed()) {
        model_.setCaptureAllowed(capture);
    }
}

void AppDelegate::openSetup() {
    clearWork();
    updatePermissions();
    model_.setFocusSearch(false);
    render(popup::Setup{}, true);
}

// Made at first use and then kept; dismiss only hides the window.
Overlay& AppDelegate::overlay() {
    if (!overlay_) {
        auto window = popupViewFactory_.createPopup(model_, makeCallbacks());
        overlay_ = std::make_unique<Overlay>(std::move(window), services_.screens);
    }
    return *overlay_;
}

// The controller owns the popup through overlay_, so callbacks holding it strongly could keep both
// alive for good. Once the controller is gone, they do nothing.
PopupCallbacks AppDelegate::makeCallbacks() {
    return {
        .search = weakly([](AppDelegate& self, const std::string& text) {
            self.lookUp(text, LookupSource::typed);
        }),
        .readScreen = weakly([](AppDelegate& self) { self.screenButton(); }),
        .openSetup = weakly([](AppDelegate& self) { self.openSetup(); }),
        .backToLookup = weakly([](AppDelegate& self) { self.render(popup::Ready{}, true); }),
        .allowSelection = weakly([](AppDelegate& self) { self.requestAccessibility(); }),
        .allowScreen = weakly([](AppDelegate& self) { self.requestScreenCapture(); }),
        .refreshPermissions = weakly([](AppDelegate& self) { self.updatePermissions(); }),
        .close = weakly([](AppDelegate& self) { self.dismiss(); }),
    };
}

void AppDelegate::installClickMonitor() {
    clickMonitor_ = services_.mouseMonitor.addGlobalMouseDownMonitor(
        weakly([](AppDelegate& self) { self.clickedAnywhere(); }));
}

// Clicks inside the popup are left to it; any other closes it.
void AppDelegate::clickedAnywhere() {
    Point p = services_.screens.pointerLocation();
    PopupWindow& window = overlay().window();
    if (window.isVisible() && window.frame().contains(p)) {
        return;
    }
    dismiss();
}

void AppDelegate::cancelWork() {
    if (work_) {
        work_->cancel();
    }
}

// Cancelled before it is dropped, because after the reset the controller has no flag left to
// cancel through.
void AppDelegate::clearWork() {
    cancelWork();
    work_.reset();
}

} // namespace veltaro
