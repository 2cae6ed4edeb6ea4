#pragma once

#include "platform/executor.h"
#include "platform/pasteboard.h"
#include "platform/preferences.h"
#include "platform/wayland/desktop_portal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace veltaro {

// Ctrl+Insert through the keyboard of a RemoteDesktop portal session (never Ctrl+C: in a
// terminal that interrupts the running program). The session opens at the first copy and
// stays open; the portal's restore token, kept in the preferences, lets later runs open it
// again without asking the user. A user who refuses is not asked again in this run. Safe on
// any thread; calls are serialised.
class WaylandCopyKeystroke final : public CopyKeystroke {
  public:
    // Reads the restore token now (on the main thread, like every preference); later
    // tokens are written through the executor's main thread.
    WaylandCopyKeystroke(std::shared_ptr<DesktopPortal> portal, Preferences& preferences,
                         Executor& executor);

    // Opens the session when none is open.
    bool prepare() override;
    bool post() override;

  private:
    bool withRetries(const std::function<bool()>& step);
    // The open session's handle, opened now when there is none.
    Result<std::string> session();
    Result<std::string> openSession();
    bool pressKeys(const std::string& session);
    void keepRestoreToken(const std::string& token);

    std::shared_ptr<DesktopPortal> portal_;
    Preferences& preferences_;
    Executor& executor_;
    std::mutex mutex_;
    std::optional<std::string> session_;
    std::optional<std::string> restoreToken_;
    bool refused_ = false;
};

} // namespace veltaro
