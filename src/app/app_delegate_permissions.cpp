/*
 * Asks for the accessibility and screen capture permissions. The first request for each shows the
 * system's prompt, and later ones open the settings page instead. That a request was made is kept
 * in the model and in the preferences, from which finishLaunching restores it.
 */
#include "app/app_delegate.h"
#include "app/wording.h"

namespace veltaro {

void AppDelegate::requestAccessibility() {
    updatePermissions();
    if (model_.accessibilityAllowed()) {
        return;
    }
    if (model_.accessibilityRequested()) {
        openSettings(accessibilityAnchor);
        return;
    }
    // Recorded before the prompt, so that a second click goes to the settings even if the first
    // was refused.
    model_.setAccessibilityRequested(true);
    services_.preferences.setBool("accessibilityRequested", true);
    services_.permissions.requestAccessibilityWithPrompt();
    updatePermissions();
}

void AppDelegate::requestScreenCapture() {
    updatePermissions();
    if (model_.captureAllowed()) {
        return;
    }
    if (model_.captureRequested()) {
        openSettings(screenCaptureAnchor);
        return;
    }
    model_.setCaptureRequested(true);
    services_.preferences.setBool("captureRequested", true);
    services_.permissions.requestScreenCapture();
    // Picks up a permission that was granted during the request.
    updatePermissions();
}

void AppDelegate::openSettings(std::string_view anchor) {
    if (openSettingsLink(services_.workspace, settingsLinks().desktop, anchor)) {
        // The popup closes only when a link was accepted; otherwise it stays to explain the way by
        // hand.
        dismiss();
        return;
    }
    render(popup::Message{std::string(text(Text::openSettingsTitle)),
                          std::string(text(Text::openSettingsDetail))},
           false);
}

bool openSettingsLink(Workspace& workspace, std::span<const std::string_view> prefixes,
                      std::string_view anchor) {
    // Tried in order until the workspace accepts one; no prefixes means false.
    for (std::string_view prefix : prefixes) {
        // A settings page that fails only later is not followed: the popup has closed.
        if (workspace.openURL(std::string(prefix) + std::string(anchor), {})) {
            return true;
        }
    }
    return false;
}

} // namespace veltaro
