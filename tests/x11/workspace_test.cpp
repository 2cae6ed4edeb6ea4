#include "platform/x11/x11_workspace.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

using test::ChildProcess;
using test::waitUntil;

class UrlRecorder : public QObject {
    Q_OBJECT
  public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }

  public:
    std::vector<std::string> opened;
};

class X11WorkspaceOnXvfb : public testing::Test {
  protected:
    QApplication& app = test::qtApplication();
};

TEST_F(X11WorkspaceOnXvfb, FollowsTheWindowManagersActiveWindow) {
    X11Workspace workspace;
    // No window manager: the root has no active window.
    EXPECT_EQ(workspace.frontmostProcessID(), std::nullopt);
    EXPECT_EQ(workspace.frontmostWindowClass(), std::nullopt);

    // A window mapped before the manager has taken over is managed without focus.
    const auto windowManager = test::startWindowManager();
    auto terminal = std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-geometry", "40x5+10+10", "-e", "sleep", "60"});
    const pid_t terminalPid = terminal->pid();
    EXPECT_TRUE(waitUntil([&] { return workspace.frontmostProcessID() == terminalPid; }));
    EXPECT_EQ(workspace.frontmostWindowClass(), (WindowClass{"xterm", "XTerm"}));

    terminal.reset();
    EXPECT_TRUE(waitUntil([&] { return workspace.frontmostProcessID() != terminalPid; }));
}

TEST_F(X11WorkspaceOnXvfb, OpensOnlyWellFormedAddressesAndReportsTheHandlersAnswer) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("veltaro-test", &recorder, "open");
    X11Workspace workspace;
    EXPECT_TRUE(workspace.openURL("veltaro-test://host/2/255"));
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"veltaro-test://host/2/255"});
    for (const char* bad : {"", "no scheme at all", "https://exa mple.com/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(workspace.openURL(bad));
    }
    QDesktopServices::unsetUrlHandler("veltaro-test");
    EXPECT_EQ(recorder.opened.size(), 1u);
}

} // namespace
} // namespace veltaro

#include "workspace_test.moc"
