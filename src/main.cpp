// Veltaro: builds the desktop of the session and the controller, then runs the Qt event loop.

#include "app/app_delegate.h"
#include "app/desktop_text_capture.h"
#include "app/launch_options.h"
#include "app/site_preferences.h"
#include "core/lookup_input.h"
#include "desktop/session_desktop.h"
#include "platform/common/qt_executor.h"
#include "platform/common/qt_preferences.h"
#include "platform/common/quit_signals.h"
#include "platform/common/single_instance.h"
#include "platform/x11/x11_connection.h"
#include "ui/own_windows_hider.h"
#include "ui/qt_popup_view_factory.h"
#include "ui/qt_status_item.h"
#include "ui/style.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view_provider.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace veltaro;

namespace {

// The toolkit's arguments. In a Wayland session the popup is an Xwayland window, which can
// be placed next to the pointer: Qt's xcb platform, unless the command line names another.
// Given here rather than in the environment, so that nothing Veltaro starts inherits it.
std::vector<char*> toolkitArguments(int argc, char** argv, bool wayland) {
    std::vector<char*> arguments(argv, argv + argc);
    const bool named = std::any_of(arguments.begin(), arguments.end(),
                                   [](const char* a) { return std::strcmp(a, "-platform") == 0; });
    static char platform[] = "-platform";
    static char xcb[] = "xcb";
    if (wayland && !named) {
        arguments.push_back(platform);
        arguments.push_back(xcb);
    }
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = parseLaunchOptions(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "veltaro: %s\nTry 'veltaro --help'.\n", problem->c_str());
        return 2;
    }
    const auto& options = std::get<LaunchOptions>(parsed);
    if (options.help) {
        std::fputs(launchUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("veltaro " VELTARO_VERSION);
        return 0;
    }
    // Without a display the toolkit would abort with advice to reinstall.
    if (!openX11Connection()) {
        std::fputs(noDisplayMessage(std::getenv("DISPLAY")).c_str(), stderr);
        return 1;
    }

    // A later start only asks the running one to reopen its popup (or to look up): it does
    // so before the costly application and web engine set-up.
    SingleInstance instance;
    switch (instance.claim(options.lookUp ? SingleInstance::Request::lookUp
                                          : SingleInstance::Request::reopen)) {
    case SingleInstance::Claim::running:
        break;
    case SingleInstance::Claim::signalled:
        return 0;
    case SingleInstance::Claim::noAnswer:
        std::fputs("veltaro: another Veltaro is starting but does not answer; try again.\n",
                   stderr);
        return 1;
    case SingleInstance::Claim::unsafeFolder:
        std::fprintf(stderr,
                     "veltaro: %s must be a folder of yours that nobody else can enter; Veltaro "
                     "keeps its lock and socket there.\n",
                     qPrintable(instance.folder()));
        return 1;
    }

    const bool wayland = isWaylandSession();
    auto arguments = toolkitArguments(argc, argv, wayland);
    int toolkitArgc = static_cast<int>(arguments.size()) - 1;
    prepareForWebEngine();
    QApplication app(toolkitArgc, arguments.data());
    QApplication::setApplicationName("Veltaro");
    QApplication::setApplicationVersion(VELTARO_VERSION);
    QApplication::setDesktopFileName("org.veltaro.Veltaro");
    // A tray utility: closing the popup never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();

    QtPreferences preferences;
    applySitePreferences(preferences);

    QtExecutor executor;
    // The recognition patterns compile on first use; pay for it before the first lookup.
    executor.runInBackground([] { LookupInput::parse("", LookupSource::typed); });

    QtStatusBar statusBar;
    SessionDesktop session(wayland,
                           SessionParts{app.devicePixelRatio(), mainThreadWindowsHider(), statusBar,
                                        preferences, executor, instance.folder().toStdString()});
    Desktop& desktop = session.desktop();
    statusBar.keepMenusWithin(desktop.screens);

    DesktopTextCapture textCapture(desktop);
    PluginWebViewProvider webViews;
    QtPopupViewFactory popups(systemTeal(),
                              ResultServices{desktop.pasteboard, desktop.workspace, webViews},
                              session.panelWindowSystem(), session.shortcutBinding());
    const auto controller = AppDelegate::create(
        ControllerServices{desktop.screens, desktop.hotKeys, desktop.mouseMonitor,
                           desktop.statusBar, desktop.permissions, desktop.workspace,
                           desktop.preferences, desktop.files, desktop.executor},
        textCapture, popups);

    const std::weak_ptr<AppDelegate> weakController = controller;
    if (const auto problem = instance.listen([weakController](SingleInstance::Request request) {
            if (const auto alive = weakController.lock()) {
                if (request == SingleInstance::Request::lookUp) {
                    alive->hotkeyPressed();
                } else {
                    alive->applicationShouldHandleReopen();
                }
            }
        })) {
        std::fprintf(stderr, "veltaro: a later start cannot open the popup: %s\n",
                     problem->c_str());
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&controller] { controller->applicationWillTerminate(); });
    QTimer::singleShot(0, [&controller, lookUp = options.lookUp] {
        controller->applicationDidFinishLaunching();
        // Started by the shortcut's command: its lookup takes the opening popup's place.
        if (lookUp) {
            controller->dismiss();
            controller->hotkeyPressed();
        }
    });
    return QApplication::exec();
}
