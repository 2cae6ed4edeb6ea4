#pragma once

#include "platform/executor.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/sway_ipc.h"

#include <QJsonObject>
#include <memory>
#include <mutex>
#include <thread>

namespace veltaro {

// sway tells its clients, over its IPC socket, the focused window with its process, its
// app_id (or an Xwayland window's class) and its place, and, to a subscriber, each change
// of focus; it tells no pointer position.
class SwayCompositor final : public Compositor {
  public:
    // None outside sway (no SWAYSOCK, or nothing answers there).
    static std::unique_ptr<SwayCompositor> connect(Executor& executor);
    ~SwayCompositor() override;
    SwayCompositor(const SwayCompositor&) = delete;
    SwayCompositor& operator=(const SwayCompositor&) = delete;

    std::string name() const override { return "sway IPC"; }
    bool tellsPointer() const override { return false; }
    std::optional<Point> pointer() override { return std::nullopt; }
    std::optional<FocusedWindow> focusedWindow() override;
    std::optional<FocusedWindow> lastFocusedWindow() override;
    bool watchActivation(std::function<void(std::optional<Pid>)> activated) override;
    void stopWatching() override;

    // Runs sway commands (as in its configuration); false when sway refused any. Any thread.
    bool runCommand(const std::string& command);

    struct Watch;

  private:
    SwayCompositor(std::string path, SwayIpc connection, Executor& executor);
    // sway's reply to a message on the command connection, connected anew when sway ended the
    // old one. With mutex_ held.
    std::optional<QByteArray> call(std::uint32_t type, const QByteArray& payload);

    const std::string path_;
    Executor& executor_;
    std::mutex mutex_; // the connection and the last answer
    std::optional<SwayIpc> connection_;
    std::optional<FocusedWindow> last_;
    std::shared_ptr<Watch> watch_;
    std::thread watcher_;
};

// The focused window in a reply to GET_TREE: none when nothing has the focus, a window with
// nothing known when the focus is on an empty workspace.
std::optional<FocusedWindow> focusedWindowInTree(const QJsonObject& tree);

} // namespace veltaro
