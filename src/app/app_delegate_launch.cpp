#include "app/app_delegate.h"
#include "app/library_cache.h"

namespace veltaro {

void AppDelegate::applicationDidFinishLaunching() {
    removeLibraryCache(services_.files);
    shortcut_ = std::make_unique<GlobalShortcut>(
        services_.hotKeys, weakly([](AppDelegate& self) { self.hotkeyPressed(); }));
    registerAtLaunch(*shortcut_, services_.preferences.string("globalShortcut"),
                     weakly([](AppDelegate& self, std::optional<Shortcut> registered) {
                         self.finishLaunching(registered);
                     }));
}

// Once the desktop has answered the shortcut's registration: at once on X11, later where a
// portal asks the user.
void AppDelegate::finishLaunching(std::optional<Shortcut> registered) {
    currentShortcut_ = registered;
    model_.setShortcut(currentShortcut_);
    model_.setAccessibilityRequested(services_.preferences.boolean("accessibilityRequested"));
    model_.setCaptureRequested(services_.preferences.boolean("captureRequested"));
    setUpStatusItem();
    buildMenu();
    // A popup that opened meanwhile (a lookup, a later start) is what the user asked for.
    if ((services_.preferences.boolean("hasOpened") && currentShortcut_) ||
        (overlay_ && overlay_->window().isVisible())) {
        return;
    }
    begin(services_.screens.pointerLocation());
    renderOpeningState();
    services_.preferences.setBool("hasOpened", true);
}

void AppDelegate::setUpStatusItem() {
    statusItem_ = services_.statusBar.createStatusItem();
    if (!statusItem_) {
        return;
    }
    // Without the image the item still works, showing the desktop's placeholder.
    statusItem_->setImage("book.closed", "Veltaro");
    statusItem_->setToolTip("Veltaro");
}

bool AppDelegate::applicationShouldHandleReopen() {
    begin(services_.screens.pointerLocation());
    renderOpeningState();
    return false;
}

void AppDelegate::applicationWillTerminate() {
    dismiss();
}

} // namespace veltaro
