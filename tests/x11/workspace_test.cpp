#include "platform/x11/x11_workspace.h"
#include "support/child_process.h"
#include "support/qt_application.h"
#include "support/temporary_folder.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::waitUntil;
namespace fs = std::filesystem;

// The search path for as long as it lives: a folder of its own with an `xdg-open` running
// the script (none without one), before the path it had unless `alone`.
class SearchPath {
  public:
    explicit SearchPath(const std::string& xdgOpenScript = {}, bool alone = false)
        : before_(std::getenv("PATH")) {
        if (!xdgOpenScript.empty()) {
            const fs::path program = folder_.path() / "xdg-open";
            std::ofstream(program) << "#!/bin/sh\n" << xdgOpenScript;
            fs::permissions(program, fs::perms::owner_all);
        }
        const std::string path = folder_.path().string() + (alone ? "" : ":" + before_);
        setenv("PATH", path.c_str(), 1);
    }
    ~SearchPath() { setenv("PATH", before_.c_str(), 1); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

    fs::path file(const std::string& name) const { return folder_.path() / name; }

  private:
    test::TemporaryFolder folder_;
    std::string before_;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the event loop for a while, for a report that must not come.
void keepRunning(std::chrono::milliseconds span) {
    waitUntil([] { return false; }, span);
}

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

TEST_F(X11WorkspaceOnXvfb, WithoutXdgOpenOpensOnlyWellFormedAddressesAndReportsQtsAnswer) {
    const SearchPath noPrograms({}, true);
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("veltaro-test", &recorder, "open");
    X11Workspace workspace;
    EXPECT_TRUE(workspace.openURL("veltaro-test://host/2/255", {}));
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"veltaro-test://host/2/255"});
    for (const char* bad : {"", "no scheme at all", "https://exa mple.com/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(workspace.openURL(bad, {}));
    }
    QDesktopServices::unsetUrlHandler("veltaro-test");
    EXPECT_EQ(recorder.opened.size(), 1u);
}

TEST_F(X11WorkspaceOnXvfb, XdgOpenGetsTheAddressAsItsOneArgumentInASessionOfItsOwn) {
    // Each argument on a line, then whether the script leads a session of its own.
    const SearchPath path(
        "for a; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
        "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = $$ ] && echo own >> \"$0.args\"\n");
    X11Workspace workspace;
    bool failed = false;
    // Characters that a shell would act on stay part of the address.
    const std::string address = "https://example.com/a;touch$IFS'x'&$(id)*";
    ASSERT_TRUE(workspace.openURL(address, [&] { failed = true; }));
    const fs::path arguments = path.file("xdg-open.args");
    ASSERT_TRUE(waitUntil([&] { return contents(arguments).find("own") != std::string::npos; }));
    EXPECT_EQ(contents(arguments), address + "\nown\n");
    keepRunning(300ms);
    EXPECT_FALSE(failed);
}

TEST_F(X11WorkspaceOnXvfb, XdgOpenThatFailsAfterItStartedIsReported) {
    // Exit 3 is xdg-open's answer when nothing handles the address.
    for (const char* script : {"sleep 0.2\nexit 3\n", "sleep 0.2\nkill -9 $$\n"}) {
        SCOPED_TRACE(script);
        const SearchPath path(script);
        X11Workspace workspace;
        int failures = 0;
        ASSERT_TRUE(workspace.openURL("https://example.com/", [&] { ++failures; }));
        EXPECT_EQ(failures, 0); // never before it returns
        EXPECT_TRUE(waitUntil([&] { return failures > 0; }));
        keepRunning(100ms);
        EXPECT_EQ(failures, 1);
    }
}

TEST_F(X11WorkspaceOnXvfb, XdgOpenThatRunsOnWithTheBrowserIsNotWaitedForNorAFailure) {
    // Like xdg-open that runs the browser in the foreground: it ends when the browser does.
    const SearchPath path("echo started > \"$0.log\"\n"
                          "while [ ! -e \"$0.closed\" ]; do sleep 0.05; done\n");
    X11Workspace workspace;
    bool failed = false;
    // Returns while the script still waits for the test.
    ASSERT_TRUE(workspace.openURL("https://example.com/", [&] { failed = true; }));
    ASSERT_TRUE(waitUntil([&] { return contents(path.file("xdg-open.log")) == "started\n"; }));
    keepRunning(500ms);
    EXPECT_FALSE(failed);
    std::ofstream(path.file("xdg-open.closed")) << "";
    keepRunning(500ms);
    EXPECT_FALSE(failed);
}

} // namespace
} // namespace veltaro

#include "workspace_test.moc"
