#pragma once

#include <initializer_list>
#include <string>

struct wl_display;
struct org_kde_kwin_fake_input;

namespace veltaro::test {

// Input through KWin's org_kde_kwin_fake_input protocol, which goes through KWin's own input
// path as a real keyboard and mouse do: keys reach the focused native window and the global
// shortcuts, never an Xwayland grab that a real key would not reach (XTest does). KWin must
// run without permission checks (WaylandSession starts it so). Key codes are evdev's.
class FakeInput {
  public:
    // Connects to WAYLAND_DISPLAY; throws std::runtime_error without the protocol.
    FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;
    ~FakeInput();

    // Presses the keys in order and releases them in reverse: {56, 42, 16} is Alt+Shift+Q.
    void keys(std::initializer_list<int> codes);
    // Types the text on a US layout: letters, digits, space, ':' and ','.
    void type(const std::string& text);
    // Moves the pointer to a point of the compositor's space (logical pixels).
    void moveTo(double x, double y);
    // Presses and releases a button, by default the left one.
    void click(int button = 0x110);
    // One key going down or up, for keys held while something else happens.
    void key(int code, bool pressed);

  private:
    void button(int code, bool pressed);
    void flush();

    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

// evdev key codes the tests use.
namespace evdev {
inline constexpr int escape = 1;
inline constexpr int enter = 28;
inline constexpr int leftCtrl = 29;
inline constexpr int leftShift = 42;
inline constexpr int leftAlt = 56;
inline constexpr int q = 16;
} // namespace evdev

} // namespace veltaro::test
