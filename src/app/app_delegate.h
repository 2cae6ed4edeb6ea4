#pragma once

#include "app/global_shortcut.h"
#include "app/overlay.h"
#include "app/popup_model.h"
#include "app/popup_view_factory.h"
#include "app/task.h"
#include "app/text_capture.h"
#include "core/lookup_input.h"
#include "core/lookup_source.h"
#include "platform/executor.h"
#include "platform/files.h"
#include "platform/hot_keys.h"
#include "platform/mouse_monitor.h"
#include "platform/permissions.h"
#include "platform/preferences.h"
#include "platform/screens.h"
#include "platform/status_item.h"
#include "platform/workspace.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltaro {

// The desktop services the controller uses directly.
struct ControllerServices {
    Screens& screens;
    HotKeys& hotKeys;
    MouseMonitor& mouseMonitor;
    StatusBar& statusBar;
    Permissions& permissions;
    Workspace& workspace;
    Preferences& preferences;
    Files& files;
    Executor& executor;
};

// The application's one controller: the popup cycle and its lookups, the global shortcut,
// the tray menu, the permission requests, launch and housekeeping. Main thread only; work
// that outlives a call holds the controller weakly, so it is made shared.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
  public:
    static std::shared_ptr<AppDelegate> create(const ControllerServices& services,
                                               TextCapture& textCapture,
                                               PopupViewFactory& popupViewFactory);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Launch, reopen and termination.
    void applicationDidFinishLaunching();
    // Opens the popup at the pointer; false: nothing further is to be done.
    bool applicationShouldHandleReopen();
    void applicationWillTerminate();

    // The popup cycle.
    void begin(Point at);
    void render(State state, bool focus);
    void dismiss();
    void hotkeyPressed();
    void updatePermissions();
    void openSetup();

    // Lookups.
    void lookupSelection(Point at, bool allowScreen);
    // `end`: whether the text is what a reader kept of a longer one.
    void lookUp(const std::string& text, LookupSource source, TextEnd end = TextEnd::whole);
    void scanScreen();
    void screenButton();

    // Permission requests: the first asks with the desktop's prompt, later ones open the
    // settings.
    void requestAccessibility();
    void requestScreenCapture();
    void openSettings(std::string_view anchor);

    // The tray menu and its actions.
    void buildMenu();
    void openSearch();
    void lookupFromMenu();
    void openSetupFromMenu();
    void openSources();
    void quit();
    void setShortcut(const MenuItem& sender);

    const PopupModel& model() const { return model_; }
    PopupModel& model() { return model_; }
    std::optional<Shortcut> currentShortcut() const { return currentShortcut_; }
    Point anchor() const { return anchor_; }

  private:
    AppDelegate(const ControllerServices& services, TextCapture& textCapture,
                PopupViewFactory& popupViewFactory);

    Overlay& overlay();
    PopupCallbacks makeCallbacks();
    void finishLaunching(std::optional<Shortcut> registered);
    void shortcutChosen(Shortcut choice, bool registered);
    void renderOpeningState();
    void installClickMonitor();
    void clickedAnywhere();
    void cancelWork();
    void clearWork();
    std::optional<Point> accessibilityPoint(Point p);
    void selectionRead(const Selection& selection, bool allowScreen);
    void screenRead(const ScreenTextResult& result, const CancellationFlag& cancellation);
    void setUpStatusItem();
    // Runs the function on the controller if it still exists.
    template <class F> auto weakly(F f) {
        return [weak = weak_from_this(), f](auto&&... args) {
            if (auto self = weak.lock()) {
                f(*self, std::forward<decltype(args)>(args)...);
            }
        };
    }

    ControllerServices services_;
    TextCapture& textCapture_;
    PopupViewFactory& popupViewFactory_;

    PopupModel model_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<GlobalShortcut> shortcut_;
    std::optional<Shortcut> currentShortcut_;
    bool shortcutAnswered_ = false;
    std::optional<CancellationFlag> work_;
    std::optional<MonitorToken> clickMonitor_;
    Point anchor_{};
};

// Opens the first of the settings links (prefix followed by anchor) that the workspace can
// open; false when none opens.
bool openSettingsLink(Workspace& workspace, std::span<const std::string_view> prefixes,
                      std::string_view anchor);

} // namespace veltaro
