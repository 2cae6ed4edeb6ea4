#pragma once

#include <initializer_list>
#include <memory>
#include <string>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;
struct zwlr_virtual_pointer_v1;

namespace veltaro {
class VirtualKeyboard;
}

namespace veltaro::test {

class MutterRemoteInput;

// Input through KWin's org_kde_kwin_fake_input protocol, on wlroots compositors (sway)
// through a virtual keyboard and a virtual pointer, on mutter through its remote-desktop
// service (no pointer motion there), which go through the compositor's own
// input path as a real keyboard and mouse do: keys reach the focused native window and the
// global shortcuts or bindings, never an Xwayland grab that a real key would not reach
// (XTest does). KWin must run without permission checks (WaylandSession starts it so). Key
// codes are evdev's.
class FakeInput {
  public:
    // Connects to WAYLAND_DISPLAY (and mutter's service); throws std::runtime_error where
    // none of them is offered.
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

    struct Globals;

  private:
    void button(int code, bool pressed);
    void flush();

    void bindGlobals(Globals& globals);

    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
    // The wlroots protocols, where KWin's is not offered.
    std::unique_ptr<VirtualKeyboard> keyboard_;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    int layoutWidth_ = 0;
    int layoutHeight_ = 0;
    std::unique_ptr<MutterRemoteInput> mutter_;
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
