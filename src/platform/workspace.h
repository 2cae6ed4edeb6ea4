#pragma once

#include "platform/process.h"

#include <functional>
#include <optional>
#include <string>

namespace veltaro {

// How a window names its application: X11's WM_CLASS instance and class ("xterm",
// "XTerm"); a Wayland app_id in both.
struct WindowClass {
    std::string instance;
    std::string name;
    friend bool operator==(const WindowClass&, const WindowClass&) = default;
};

class Workspace {
  public:
    virtual ~Workspace() = default;

    // The process of the application that has the user's focus.
    virtual std::optional<Pid> frontmostProcessID() = 0;
    // The class of the window that has the user's focus, if it can be told. Any thread.
    virtual std::optional<WindowClass> frontmostWindowClass() = 0;
    // Hands an address to the default handler (the browser, the settings); false when it
    // could not. A handler that took it may still fail later (xdg-open that finds no
    // browser ends so): then `failedLater` runs, on the main thread, never before this
    // returns. No answer is no failure: a handler may run for the browser's whole life.
    // Main thread.
    virtual bool openURL(const std::string& url, std::function<void()> failedLater) = 0;
    // Ends the application's event loop.
    virtual void terminate() = 0;
};

} // namespace veltaro
