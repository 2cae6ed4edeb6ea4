#pragma once

#include "platform/wayland/compositor.h"
#include "platform/workspace.h"

namespace veltaro {

// The frontmost process and its window's class as the compositor tells them; else as `fallback` knows it (Xwayland's
// active window names X11 applications only). Addresses open and the event loop ends
// through `fallback`.
class CompositorWorkspace final : public Workspace {
  public:
    CompositorWorkspace(Workspace& fallback, Compositor& compositor)
        : fallback_(fallback), compositor_(compositor) {}

    std::optional<Pid> frontmostProcessID() override;
    std::optional<WindowClass> frontmostWindowClass() override;
    bool openURL(const std::string& url, std::function<void()> failedLater) override {
        return fallback_.openURL(url, std::move(failedLater));
    }
    void terminate() override { fallback_.terminate(); }

  private:
    Workspace& fallback_;
    Compositor& compositor_;
};

} // namespace veltaro
