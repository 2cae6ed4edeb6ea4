#pragma once

#include "support/accessible_tree.h"
#include "support/child_process.h"
#include "support/fake_input.h"
#include "support/site_server.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::test {

// Veltaro in the program's Wayland session, as a user there runs it: started with the
// session's environment (no QT_QPA_PLATFORM: it picks Xwayland itself), the loopback sites in
// its preferences, input through KWin's fake input. Each test starts its own and stops it.
class WaylandVeltaro {
  public:
    static constexpr auto timeout = std::chrono::seconds(20);

    WaylandVeltaro();
    ~WaylandVeltaro();
    WaylandVeltaro(const WaylandVeltaro&) = delete;
    WaylandVeltaro& operator=(const WaylandVeltaro&) = delete;

    // Starts veltaro and waits until it answers on the accessibility bus; its standard error
    // (the backends it picked) is kept.
    void launch();
    pid_t pid() const { return veltaro_->pid(); }
    // Another `veltaro` start with these arguments, run to its end: its exit status.
    static int startAgain(const std::vector<std::string>& arguments);
    // The launch log: which backend serves each interface.
    std::string log() const;

    std::vector<AccessibleElement> shown();
    std::optional<AccessibleElement> waitForElement(const std::string& name,
                                                    const std::string& role = {});
    // Whether the popup shows (any element of Veltaro's on the accessibility bus), within the
    // timeout.
    bool waitForPopup(bool shown);
    // Whether the popup shows a result with this title, within the timeout.
    bool showsResult(const std::string& title);

    // A native Wayland window with the text and [start, end) of it selected, focused.
    static std::unique_ptr<ChildProcess> gtkEntry(const std::string& text);
    static std::unique_ptr<ChildProcess> qtTextField(const std::string& text, int start, int end);

    FakeInput input;
    SiteServer sites;

  private:
    std::string logPath_;
    std::unique_ptr<ChildProcess> veltaro_;
};

} // namespace veltaro::test
