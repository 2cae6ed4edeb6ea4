#pragma once

#include "platform/geometry.h"
#include "platform/process.h"
#include "platform/workspace.h"

#include <functional>
#include <optional>
#include <string>

namespace veltaro {

// The focused window as the compositor tells it. Its frame is the window's surface in the
// compositor's space (logical pixels, origin at the top-left corner of the layout, y down),
// the origin of the positions that its toolkit gives over AT-SPI on Wayland.
struct FocusedWindow {
    std::optional<Pid> pid;
    std::optional<Rect> frame;
    std::optional<WindowClass> windowClass;
    friend bool operator==(const FocusedWindow&, const FocusedWindow&) = default;
};

// What a Wayland compositor tells a client through its own interfaces, which no Wayland
// protocol does: the pointer, the focused window, a change of the active window. Each
// compositor tells some of it; what it does not tell is none.
class Compositor {
  public:
    virtual ~Compositor() = default;

    // For the launch log.
    virtual std::string name() const = 0;
    // Whether it tells the pointer at all.
    virtual bool tellsPointer() const = 0;
    // The pointer in the compositor's space. Main thread.
    virtual std::optional<Point> pointer() = 0;
    // The focused window, as of now. Any thread.
    virtual std::optional<FocusedWindow> focusedWindow() = 0;
    // The focused window as last told (by pointer() or focusedWindow()), without asking
    // again: for readers that follow a main-thread read. Any thread.
    virtual std::optional<FocusedWindow> lastFocusedWindow() = 0;
    // Calls `activated` on the main thread with the process of each window that becomes
    // active (none for no window) until stopWatching(); false when the compositor tells none.
    // Main thread.
    virtual bool watchActivation(std::function<void(std::optional<Pid>)> activated) = 0;
    virtual void stopWatching() = 0;
};

// A compositor that tells nothing.
class SilentCompositor final : public Compositor {
  public:
    std::string name() const override { return "none"; }
    bool tellsPointer() const override { return false; }
    std::optional<Point> pointer() override { return std::nullopt; }
    std::optional<FocusedWindow> focusedWindow() override { return std::nullopt; }
    std::optional<FocusedWindow> lastFocusedWindow() override { return std::nullopt; }
    bool watchActivation(std::function<void(std::optional<Pid>)>) override { return false; }
    void stopWatching() override {}
};

} // namespace veltaro
