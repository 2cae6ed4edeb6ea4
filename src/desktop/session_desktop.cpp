/*
 * Builds the backend behind each desktop interface for one session and hands them on as a single
 * Desktop. The constructor first makes the adapters that both kinds of session use, then lets
 * buildX11 or buildWayland fill in the rest, and only afterwards dereferences the pointers to form
 * the Desktop, so both build paths must leave every one of those interfaces set. Several Wayland
 * adapters wrap others or call back into them, which makes the order of building and the order of
 * the members in Adapters matter. Each choice of backend is reported on standard error as it is
 * made.
 */
#include "desktop/session_desktop.h"

#include "platform/common/atspi_accessibility.h"
#include "platform/common/local_files.h"
#include "platform/common/qt_screens.h"
#include "platform/common/steady_clock.h"
#include "platform/common/tesseract_recognizer.h"
#include "platform/wayland/activation_monitor.h"
#include "platform/wayland/command_hot_keys.h"
#include "platform/wayland/compositor_screens.h"
#include "platform/wayland/compositor_workspace.h"
#include "platform/wayland/data_control_device.h"
#include "platform/wayland/kwin_compositor.h"
#include "platform/wayland/portal_hot_keys.h"
#include "platform/wayland/shortcut_binding.h"
#include "platform/wayland/sway_compositor.h"
#include "platform/wayland/sway_panel_window_system.h"
#include "platform/wayland/virtual_keyboard_copy_keystroke.h"
#include "platform/wayland/wayland_copy_keystroke.h"
#include "platform/wayland/wayland_pasteboard.h"
#include "platform/wayland/wayland_permissions.h"
#include "platform/wayland/wayland_primary_selection.h"
#include "platform/wayland/wayland_screen_capture.h"
#include "platform/wayland/window_relative_accessibility.h"
#include "platform/x11/x11_copy_keystroke.h"
#include "platform/x11/x11_hot_keys.h"
#include "platform/x11/x11_mouse_monitor.h"
#include "platform/x11/x11_panel_window_system.h"
#include "platform/x11/x11_pasteboard.h"
#include "platform/x11/x11_permissions.h"
#include "platform/x11/x11_primary_selection.h"
#include "platform/x11/x11_screen_capture.h"
#include "platform/x11/x11_screens.h"
#include "platform/x11/x11_workspace.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace veltaro {

namespace {

// An unset variable and an empty one both come back as an empty view. The view points into the
// environment's own storage, so it must not be kept across a change of that variable.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void say(const char* interface, const std::string& backend) {
    std::fprintf(stderr, "veltaro: %s: %s\n", interface, backend.c_str());
}

// No synthetic copy where it could not be undone: without data control the clipboard that
// it replaces could not be saved and put back for native applications.
class NoCopyKeystroke final : public CopyKeystroke {
  public:
    bool prepare() override { return false; }
    bool post() override { return false; }
};

} // namespace

bool isWaylandSession() {
    const auto type = environment("XDG_SESSION_TYPE");
    // A non-empty XDG_SESSION_TYPE settles the matter alone: with "x11" or "tty" the answer is
    // false even if WAYLAND_DISPLAY is set. The second variable counts only when the first is
    // unset or empty.
    if (!type.empty()) {
        return type == "wayland";
    }
    return !environment("WAYLAND_DISPLAY").empty();
}

// Owns every adapter; the Desktop refers to them.
struct SessionDesktop::Adapters {
    // Wayland's shared pieces and the adapters that others wrap come first, so that they go
    // last.
    std::shared_ptr<DesktopPortal> portal;
    std::shared_ptr<DataControlDevice> dataControl;
    std::unique_ptr<Compositor> compositor;
    // In an X11 session this and x11Workspace are moved into the interface pointers below and
    // become null. In a Wayland session they stay here, because the adapters built there take
    // references to them.
    std::unique_ptr<AtspiAccessibility> atspi;
    std::unique_ptr<QtScreens> qtScreens;
    std::unique_ptr<X11Workspace> x11Workspace;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<Screens> screens;
    std::unique_ptr<Accessibility> accessibility;
    std::unique_ptr<Pasteboard> pasteboard;
    std::unique_ptr<PrimarySelection> primarySelection;
    std::unique_ptr<CopyKeystroke> copyKeystroke;
    std::unique_ptr<ScreenCapture> screenCapture;
    std::unique_ptr<TextRecognizer> textRecognizer;
    std::unique_ptr<HotKeys> hotKeys;
    std::unique_ptr<MouseMonitor> mouseMonitor;
    std::unique_ptr<Permissions> permissions;
    std::unique_ptr<Files> files;
    std::unique_ptr<Clock> clock;
    // Held by value, so it exists in both kinds of session. It must stay declared before
    // swayPanelWindows, which is built around a reference to it and is therefore destroyed first.
    X11PanelWindowSystem x11PanelWindows;
    std::unique_ptr<PanelWindowSystem> swayPanelWindows;

    // swayPanelWindows is set only when the connection to sway succeeded; an X11 session and every
    // other Wayland compositor get the X11 one.
    PanelWindowSystem& panelWindows() {
        return swayPanelWindows ? *swayPanelWindows : x11PanelWindows;
    }
    void buildX11(const SessionParts& parts);
    void buildWayland(const SessionParts& parts, std::string& shortcutBinding);
};

// Meant to run once per Adapters: it moves atspi and x11Workspace away, so a second run would set
// accessibility and workspace to null. qtScreens stays in place, since X11Screens is given a
// reference to it.
void SessionDesktop::Adapters::buildX11(const SessionParts& parts) {
    accessibility = std::move(atspi);
    pasteboard = std::make_unique<X11Pasteboard>();
    primarySelection = std::make_unique<X11PrimarySelection>();
    copyKeystroke = std::make_unique<X11CopyKeystroke>();
    screens = std::make_unique<X11Screens>(*qtScreens);
    screenCapture = std::make_unique<X11ScreenCapture>(parts.devicePixelRatio, parts.ownWindowsHider);
    hotKeys = std::make_unique<X11HotKeys>();
    mouseMonitor = std::make_unique<X11MouseMonitor>();
    permissions = std::make_unique<X11Permissions>();
    workspace = std::move(x11Workspace);
    say("session", "X11: every interface through X11, AT-SPI and Tesseract");
}

void SessionDesktop::Adapters::buildWayland(const SessionParts& parts, std::string& shortcutBinding) {
    say("session", "Wayland; the popup is an Xwayland window");
    auto sway = SwayCompositor::connect(parts.executor);
    // Noted before the pointer is moved into compositor below, after which sway is null and could
    // no longer answer the question.
    const bool onSway = sway != nullptr;
    if (onSway) {
        swayPanelWindows = std::make_unique<SwayPanelWindowSystem>(x11PanelWindows, *sway);
        // Moving the unique_ptr changes the owner but not the object's address, so the reference
        // just given to SwayPanelWindowSystem still holds.
        compositor = std::move(sway);
    } else {
        compositor = KWinCompositor::connect(parts.privateFolder, parts.executor);
    }
    // From here on compositor is never null, and the lines below dereference it without a check.
    if (!compositor) {
        compositor = std::make_unique<SilentCompositor>();
    }
    // The name decides only which messages are printed; a backend that calls itself "none" would
    // be reported as telling nothing.
    const bool silent = compositor->name() == "none";
    // The raw pointer keeps the concrete type for the callback given to the accessibility wrapper
    // below, while screens takes ownership. Since accessibility is declared after screens, it is
    // destroyed before the object that its callback uses.
    auto* compositorScreens = new CompositorScreens(*qtScreens, *compositor);
    screens.reset(compositorScreens);
    say("pointer and focused window",
        silent ? "none told (fallback: the popup opens at the middle of the screen, nothing is "
                 "read around it)"
        : compositor->tellsPointer()
            ? compositor->name()
            : compositor->name() + ", the focused window only (fallback: the popup opens at the "
                                   "focused window, nothing is read around it)");
    workspace = std::make_unique<CompositorWorkspace>(*x11Workspace, *compositor);
    mouseMonitor = std::make_unique<ActivationMonitor>(*compositor);
    say("closing on a click elsewhere",
        silent ? "none (fallback: Escape and the close button)"
               : "another window becoming active, from " + compositor->name());
    accessibility = std::make_unique<WindowRelativeAccessibility>(
        *atspi, [compositorScreens] { return compositorScreens->lastFocusedSurface(); });
    say("accessibility", "AT-SPI, positions relative to the focused window");

    // Made on sway too, because the screenshot portal further down is built on it in every Wayland
    // session.
    portal = std::make_shared<DesktopPortal>();
    // No portal of sway's offers global shortcuts: one that answers there is another
    // desktop's, which the portal service falls back to and which cannot see sway's keys.
    if (!onSway && PortalHotKeys::offered(*portal)) {
        hotKeys = std::make_unique<PortalHotKeys>(portal, parts.executor);
        say("global shortcut", "GlobalShortcuts portal");
    } else {
        hotKeys = std::make_unique<CommandHotKeys>();
        // Written straight into SessionDesktop's shortcutBinding_, which is already constructed
        // when the constructor's body runs. This is the only branch that sets it, so a non-empty
        // text means that the user has to bind the command by hand.
        shortcutBinding =
            shortcutBindingHelp(onSway ? "sway" : environment("XDG_CURRENT_DESKTOP"));
        say("global shortcut", "none offered (fallback: veltaro --look-up, bound in the "
                               "desktop's keyboard settings)");
    }

    dataControl = DataControlDevice::connect();
    if (dataControl) {
        pasteboard = std::make_unique<WaylandPasteboard>(dataControl);
        // The callback holds a plain pointer, so workspace must be built before this point and not
        // replaced later. Its place before primarySelection in Adapters keeps it alive longer than
        // the callback.
        auto* frontmost = workspace.get();
        primarySelection = std::make_unique<WaylandPrimarySelection>(
            dataControl, [frontmost] { return frontmost->frontmostProcessID(); });
        say("clipboard and primary selection", "wlr data control");
        if (onSway) {
            copyKeystroke = std::make_unique<VirtualKeyboardCopyKeystroke>(*compositor);
            say("copy keystroke", "a virtual keyboard (sway's portal has no remote desktop)");
        } else {
            copyKeystroke =
                std::make_unique<WaylandCopyKeystroke>(portal, parts.preferences, parts.executor);
            say("copy keystroke", "RemoteDesktop portal");
        }
    } else {
        pasteboard = std::make_unique<X11Pasteboard>();
        primarySelection = std::make_unique<X11PrimarySelection>();
        copyKeystroke = std::make_unique<NoCopyKeystroke>();
        say("clipboard and primary selection",
            "X11 through Xwayland (fallback: the compositor offers no data control)");
        say("copy keystroke", "none (fallback: without data control the clipboard could not be "
                              "restored for native applications)");
    }

    // Capture and permissions are given the same ScreenshotPortal.
    auto screenshots = std::make_shared<ScreenshotPortal>(portal);
    screenCapture = std::make_unique<WaylandScreenCapture>(screenshots, qtDisplayPlacements,
                                                           parts.ownWindowsHider);
    permissions = std::make_unique<WaylandPermissions>(screenshots);
    // Only the message depends on the pointer: the capture adapter is built either way, since the
    // Desktop needs an object for each interface.
    say("screen capture", compositor->tellsPointer()
                              ? "Screenshot portal"
                              : "none (the compositor tells no pointer to read around)");
}

SessionDesktop::SessionDesktop(bool wayland, const SessionParts& parts)
    : adapters_(std::make_unique<Adapters>()) {
    Adapters& a = *adapters_;
    a.atspi = std::make_unique<AtspiAccessibility>();
    a.qtScreens = std::make_unique<QtScreens>();
    a.x11Workspace = std::make_unique<X11Workspace>();
    a.textRecognizer = std::make_unique<TesseractRecognizer>();
    a.files = std::make_unique<LocalFiles>();
    a.clock = std::make_unique<SteadyClock>();
    if (wayland) {
        a.buildWayland(parts, shortcutBinding_);
    } else {
        a.buildX11(parts);
    }
    // The arguments are matched by position, and a null pointer among them would be undefined
    // behaviour. The Desktop refers to objects that adapters_ owns, and desktop_, declared after
    // adapters_, is destroyed first.
    desktop_ = std::make_unique<Desktop>(Desktop{
        *a.accessibility, *a.pasteboard, *a.primarySelection, *a.copyKeystroke, *a.screens,
        *a.screenCapture, *a.textRecognizer, *a.hotKeys, *a.mouseMonitor, parts.statusBar,
        *a.permissions, *a.workspace, parts.preferences, *a.files, *a.clock, parts.executor});
}

// Defaulted here rather than in the header because destroying the unique_ptr needs the full
// definition of Adapters, which only this file has.
SessionDesktop::~SessionDesktop() = default;

PanelWindowSystem& SessionDesktop::panelWindowSystem() {
    return adapters_->panelWindows();
}

} // namespace veltaro
