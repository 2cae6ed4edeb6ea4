#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Kept out of this header: Xlib's macros (None, Bool, Status) break gtest's headers.
typedef struct _XDisplay Display;

namespace veltaro::test {

struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
    // Distance from the point to the box, 0 inside it.
    double distanceTo(int px, int py) const;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// What the tests look at on the X server, through a connection of their own. Window ids
// are plain numbers here.
class XDisplay {
  public:
    // Throws std::runtime_error when the display cannot be opened.
    XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay();

    ScreenPoint pointer();
    // Whether a client owns the selection (e.g. "_NET_SYSTEM_TRAY_S0", "PRIMARY").
    bool selectionOwned(const std::string& selection);
    std::optional<unsigned long> selectionOwner(const std::string& selection);
    bool windowManagerRunning();
    // The viewable windows whose _NET_WM_PID is pid and, unless empty, whose WM_NAME is title.
    std::vector<unsigned long> viewableWindows(pid_t pid, const std::string& title = {});
    // Every window (viewable or not) with that WM_CLASS class, e.g. "XTerm".
    std::vector<unsigned long> windowsOfClass(const std::string& wmClass);
    // The window's box on the screen; none once it is gone.
    std::optional<ScreenBox> box(unsigned long window);
    bool viewable(unsigned long window);
    // The colours on the screen in the box, row by row, as 0xRRGGBB (a 24-bit true-colour
    // screen); none where the box is not on the screen.
    std::vector<std::uint32_t> pixels(const ScreenBox& box);
    std::optional<pid_t> windowPid(unsigned long window);
    // The client under _NET_ACTIVE_WINDOW.
    std::optional<unsigned long> activeWindow();

    // Presses the keys (keysym names such as "Alt_L", "q") in order through XTest and
    // releases them in reverse, flushed when it returns: one key combination.
    void pressKeys(const std::vector<std::string>& keysyms);

    Display* display() const { return display_; }

  private:
    Display* display_;
};

} // namespace veltaro::test
