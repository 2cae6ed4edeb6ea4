// Veltaro: builds the X11 desktop and the controller, then runs the Qt event loop.

#include "app/app_delegate.h"
#include "app/desktop_text_capture.h"
#include "app/launch_options.h"
#include "app/site_preferences.h"
#include "core/lookup_input.h"
#include "platform/common/atspi_accessibility.h"
#include "platform/common/local_files.h"
#include "platform/common/qt_executor.h"
#include "platform/common/qt_preferences.h"
#include "platform/common/qt_screens.h"
#include "platform/common/quit_signals.h"
#include "platform/common/single_instance.h"
#include "platform/common/steady_clock.h"
#include "platform/common/tesseract_recognizer.h"
#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_copy_keystroke.h"
#include "platform/x11/x11_hot_keys.h"
#include "platform/x11/x11_mouse_monitor.h"
#include "platform/x11/x11_pasteboard.h"
#include "platform/x11/x11_permissions.h"
#include "platform/x11/x11_primary_selection.h"
#include "platform/x11/x11_screen_capture.h"
#include "platform/x11/x11_workspace.h"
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

using namespace veltaro;

int main(int argc, char** argv) {
    const auto options = parseLaunchOptions(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&options)) {
        std::fprintf(stderr, "veltaro: %s\nTry 'veltaro --help'.\n", problem->c_str());
        return 2;
    }
    if (std::get<LaunchOptions>(options).help) {
        std::fputs(launchUsage, stdout);
        return 0;
    }
    if (std::get<LaunchOptions>(options).version) {
        std::puts("veltaro " VELTARO_VERSION);
        return 0;
    }
    // Without a display the toolkit would abort with advice to reinstall.
    if (!openX11Connection()) {
        std::fputs(noDisplayMessage(std::getenv("DISPLAY")).c_str(), stderr);
        return 1;
    }

    // A later start only asks the running one to reopen its popup: it does so before the
    // costly application and web engine set-up.
    SingleInstance instance;
    switch (instance.claim()) {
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

    prepareForWebEngine();
    QApplication app(argc, argv);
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

    AtspiAccessibility accessibility;
    X11Pasteboard pasteboard;
    X11PrimarySelection primarySelection;
    X11CopyKeystroke copyKeystroke;
    QtScreens screens;
    X11ScreenCapture screenCapture(app.devicePixelRatio(), mainThreadWindowsHider());
    TesseractRecognizer textRecognizer;
    X11HotKeys hotKeys;
    X11MouseMonitor mouseMonitor;
    QtStatusBar statusBar;
    X11Permissions permissions;
    X11Workspace workspace;
    LocalFiles files;
    SteadyClock clock;
    Desktop desktop{accessibility, pasteboard,     primarySelection, copyKeystroke, screens,
                    screenCapture, textRecognizer, hotKeys,          mouseMonitor,  statusBar,
                    permissions,   workspace,      preferences,      files,         clock,
                    executor};

    DesktopTextCapture textCapture(desktop);
    PluginWebViewProvider webViews;
    QtPopupViewFactory popups(systemTeal(), ResultServices{pasteboard, workspace, webViews});
    const auto controller = AppDelegate::create(
        ControllerServices{screens, hotKeys, mouseMonitor, statusBar, permissions, workspace,
                           preferences, files, executor},
        textCapture, popups);

    const std::weak_ptr<AppDelegate> weakController = controller;
    if (const auto problem = instance.listen([weakController] {
            if (const auto alive = weakController.lock()) {
                alive->applicationShouldHandleReopen();
            }
        })) {
        std::fprintf(stderr, "veltaro: a later start cannot open the popup: %s\n",
                     problem->c_str());
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&controller] { controller->applicationWillTerminate(); });
    QTimer::singleShot(0, [&controller] { controller->applicationDidFinishLaunching(); });
    return QApplication::exec();
}
