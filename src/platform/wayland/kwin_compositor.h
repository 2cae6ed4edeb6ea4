#pragma once

#include "platform/common/glib_handle.h"
#include "platform/executor.h"
#include "platform/wayland/compositor.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace veltaro {

// KWin tells the pointer and the active window to its scripts: each question loads a short
// script (org.kde.kwin.Scripting) that calls back over D-Bus with workspace.cursorPos and the
// active window's process and surface, on a private session-bus connection that takes the
// answer in GDBus's own thread, so that a question blocks only its caller and only for as
// long as KWin takes (a few milliseconds). A second script stays loaded while activations are
// watched (workspace.clientActivated). KWin runs its scripts with its own rights, so they are
// written to a folder that only this user can enter, and answers count only from KWin and
// with this run's token.
class KWinCompositor final : public Compositor {
  public:
    // folder: that private folder. None when KWin's scripting is not on the session bus.
    static std::unique_ptr<KWinCompositor> connect(const std::string& folder, Executor& executor);
    ~KWinCompositor() override;
    KWinCompositor(const KWinCompositor&) = delete;
    KWinCompositor& operator=(const KWinCompositor&) = delete;

    std::string name() const override { return "KWin scripts"; }
    bool tellsPointer() const override { return true; }
    std::optional<Point> pointer() override;
    std::optional<FocusedWindow> focusedWindow() override;
    std::optional<FocusedWindow> lastFocusedWindow() override;
    bool watchActivation(std::function<void(std::optional<Pid>)> activated) override;
    void stopWatching() override;

    struct Inbox;

  private:
    KWinCompositor(ObjectPtr<GDBusConnection> connection, std::shared_ptr<Inbox> inbox,
                   std::string snapshotScript, std::string activationScript);
    // Runs the snapshot script and waits for its answer.
    bool takeSnapshot();
    bool loadAndRun(const std::string& path, const char* plugin);
    void unload(const char* plugin);

    ObjectPtr<GDBusConnection> connection_;
    std::shared_ptr<Inbox> inbox_;
    unsigned filter_ = 0;
    std::string snapshotScript_;
    std::string activationScript_;
    std::mutex snapshotMutex_; // one snapshot script at a time
    bool watching_ = false;
};

} // namespace veltaro
