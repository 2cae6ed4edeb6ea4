#pragma once

#include "support/accessible_tree.h"
#include "support/child_process.h"
#include "support/desktop_session.h"
#include "support/qt_application.h"
#include "support/site_server.h"
#include "support/x_display.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::test {

// An application window started by a test, with the box on the screen that it reported
// (or that was found for it).
struct TestWindow {
    std::unique_ptr<ChildProcess> process;
    ScreenBox box;
};

// Veltaro on a user's desktop, inside a TestSession: a window manager, compositor and tray
// host, the loopback sites in Veltaro's preferences (the session's private XDG config), a
// browser that records what it is asked to open, and `veltaro` itself.
class UserDesktop {
  public:
    static constexpr auto timeout = std::chrono::seconds(20);

    UserDesktop();
    UserDesktop(const UserDesktop&) = delete;
    UserDesktop& operator=(const UserDesktop&) = delete;
    ~UserDesktop();

    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts veltaro (with the environment added) and waits until it has finished
    // launching: its tray icon is in the tray and it answers on the accessibility bus.
    void launch(const Environment& environment = {});
    // Stops the running veltaro (SIGTERM, as a session's end does) and waits for it.
    void quit();
    // A further `veltaro` start, returned to the test (it is expected to exit).
    std::unique_ptr<ChildProcess> startVeltaro(const Environment& environment = {});
    pid_t veltaroPid() const { return veltaro_->pid(); }

    // Veltaro's icon in the tray host.
    std::optional<ScreenBox> trayIcon();
    // The popup panel's X window while it is mapped.
    std::optional<unsigned long> popupWindow();
    bool waitForPopup(bool shown);
    // What veltaro's windows show now.
    std::vector<AccessibleElement> shown();
    // Waits until an element with that name (and role, unless empty) shows.
    std::optional<AccessibleElement> waitForElement(const std::string& name,
                                                    const std::string& role = {});
    // The pointer moves to the element's centre and clicks it.
    void click(const AccessibleElement& element);

    // Input through XTest.
    static void xdotool(const std::vector<std::string>& arguments);
    void moveTo(int x, int y);
    void clickAt(int x, int y, int repeat = 1, int button = 1);
    static void keys(const std::string& combination);

    // Veltaro's preferences file, and its values as QSettings writes them.
    static std::string preferencesPath();
    static std::optional<std::string> preference(const std::string& key);
    static void setPreference(const std::string& key, const std::string& value);

    // The addresses the browser was asked to open, oldest first.
    std::vector<std::string> browserRequests() const;
    // An environment for veltaro in which `xdg-open` is the shell script (the address in
    // "$1"), found before the session's programs, and $BROWSER names none.
    static Environment withXdgOpen(const std::string& script);

    // The user's clipboard: held by a helper with a text and an image; its content as a
    // reader sees it ("image <hash>" line, then the text).
    static std::unique_ptr<ChildProcess> holdClipboard(const std::string& text);
    static std::string clipboardContents();

    // Applications the user selects text in; each is frontmost and ready when returned.
    // The selection is [start, end) of text.
    static TestWindow gtkEntry(const std::string& text, int start, int end, bool password = false);
    TestWindow qtTextField(const std::string& text, int start, int end);
    // An xterm of 60 by xtermRows cells at (200, 200) running the shell script, with the
    // arguments as $0, $1, ...
    static constexpr int xtermRows = 10;
    TestWindow xterm(const std::string& script, const std::vector<std::string>& arguments = {});
    // A point near the start of a row of the xterm's text (0: the first).
    static ScreenPoint xtermRow(const TestWindow& xterm, int row);
    // Selects the row with a triple click; xterm then owns PRIMARY.
    void selectXtermRow(const TestWindow& xterm, int row);
    // An xterm showing the text on its first line, with that line selected.
    TestWindow xtermSelection(const std::string& text);
    // A window showing the text large, with nothing selectable.
    static TestWindow citationWindow(const std::string& text, ScreenPoint at = {0, 0});

    // Whether some client (Veltaro, if it runs) holds the combination's key grab.
    static bool shortcutHeld(const std::string& shortcutName);

    // The window with the keyboard focus, and a window given the focus (as a click on its
    // title bar would).
    std::optional<pid_t> activePid();
    void activate(const TestWindow& window);

    XDisplay x_;
    DesktopSession desktop_;
    SiteServer sites_;
    std::string browserLog_;
    std::unique_ptr<ChildProcess> veltaro_;
};

// Each test is a process of its own with its own session (tests/x11/support), so nothing
// carries over between tests.
class EndToEnd : public testing::Test, public UserDesktop {};

} // namespace veltaro::test
