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
    shortcutAnswered_ = true;
    currentShortcut_ = registered;
    model_.setShortcut(currentShortcut_);
    model_.setAccessibilityRequested(services_.preferences.boolean("accessibilityRequested"));
    model_.setCaptureRequested(services_.preferences.boolean("captureRequested"));
    setUpStatusItem();
    buildMenu();
    // A popup that opened meanwhile (a lookup, a later start) is what the user asked for;
    // an opening popup shown before the answer now tells it.
    if (overlay_ && overlay_->window().isVisible()) {
        if (!currentShortcut_ && std::holds_alternative<popup::Ready>(model_.state())) {
            renderOpeningState();
        }
        return;
    }
    if (services_.preferences.boolean("hasOpened") && currentShortcut_) {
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
