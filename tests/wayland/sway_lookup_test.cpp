// Veltaro in a sway session as its user meets it: the lookup command bound in sway's
// configuration, on a native GTK application's selection read through AT-SPI; the popup at
// the focused window (sway tells no pointer), without taking the focus, and closed when
// another window takes it; the synthetic copy through a virtual keyboard.
#include "platform/wayland/sway_compositor.h"
#include "support/paths.h"
#include "support/qt_application.h"
#include "support/sway_session.h"
#include "support/wayland_veltaro.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

class SwayLookup : public testing::Test, public WaylandVeltaro {
  protected:
    void pressBoundKeys() { input.keys({evdev::leftAlt, evdev::leftShift, evdev::q}); }
};

TEST_F(SwayLookup, TheLaunchSaysWhichBackendServesEachInterface) {
    launch();
    const std::string text = log();
    for (const char* line :
         {"veltaro: pointer and focused window: sway IPC, the focused window only",
          "veltaro: closing on a click elsewhere: another window becoming active, from sway IPC",
          "veltaro: global shortcut: none offered (fallback: veltaro --look-up",
          "veltaro: clipboard and primary selection: wlr data control",
          "veltaro: copy keystroke: a virtual keyboard"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    }
}

TEST_F(SwayLookup, TheBoundKeysLookUpTheSelectionOfANativeGtkApplication) {
    launch();
    const auto entry = gtkEntry("see Quran 2:255 today");
    pressBoundKeys();
    EXPECT_TRUE(showsResult("Quran 2:255")) << log();
    EXPECT_TRUE(sites.requested("/2/255"));
}

TEST_F(SwayLookup, ThePopupOpensAtTheFocusedWindowAndClosesWhenAnotherWindowTakesTheFocus) {
    launch();
    // sway tiles the two side by side; a click on its title gives the left one the focus.
    // (The other selects nothing: a GTK entry drops its selection when another takes the
    // primary selection.)
    const auto entry = gtkEntry("see Bukhari 1 today");
    const auto other = qtTextField("another window", 0, 0);
    input.moveTo(320, 12);
    input.click();
    pressBoundKeys();
    ASSERT_TRUE(showsResult("Sahih al-Bukhari 1")) << log();
    // Next to the middle of the focused window, not where sway puts a floating window.
    const auto focused = swayWindowOf(entry->pid());
    ASSERT_TRUE(focused);
    std::optional<SwayWindow> popup;
    EXPECT_TRUE(waitUntil([&] {
        popup = swayWindowOf(pid());
        return popup && popup->x == focused->x + focused->width / 2 + 16;
    })) << (popup ? popup->x : -1);
    // It shows without taking the focus from the application.
    EXPECT_TRUE(swayWindowOf(entry->pid())->focused);

    input.moveTo(960, 12);
    input.click();
    EXPECT_TRUE(waitForPopup(false));
}

// What a native application pasting plain text gets: one line, in these tests.
std::string pastedText() {
    ChildProcess::Options options;
    options.captureOutput = true;
    ChildProcess paste({"wl-paste"}, options);
    const auto line = paste.readLine(std::chrono::seconds(5));
    paste.waitForExit(std::chrono::seconds(5));
    return line.value_or("");
}

TEST_F(SwayLookup, TheSyntheticCopyReadsAnApplicationThatDoesNotAnswerAndKeepsTheUsersClipboard) {
    launch();
    ChildProcess user({"wl-copy", "--foreground", "the user's own text"});
    ASSERT_TRUE(waitUntil([] { return pastedText() == "the user's own text"; }));
    // A Qt field that offers nothing over AT-SPI and sets no primary selection: only the
    // synthetic copy reads it.
    ChildProcess::Options native;
    native.environment = {{"QT_QPA_PLATFORM", "wayland"}};
    native.captureOutput = true;
    ChildProcess field({helperPath("qt_text_field"), "see Muslim 5 today", "4", "12"}, native);
    ASSERT_EQ(field.readLine(timeout), "ready");
    // The bound keys stay down until the result shows, as a user's fingers may.
    input.key(evdev::leftAlt, true);
    input.key(evdev::leftShift, true);
    input.key(evdev::q, true);
    const bool found = showsResult("Sahih Muslim 5");
    for (int key : {evdev::q, evdev::leftShift, evdev::leftAlt}) {
        input.key(key, false);
    }
    EXPECT_TRUE(found) << log();
    EXPECT_EQ(pastedText(), "the user's own text");
}

// sway's tree as GET_TREE gives it, cut to what is read, with `focus` at the focused node.
QJsonObject treeWith(const std::string& focus) {
    const std::string json = R"({"type":"root","nodes":[{"type":"output","nodes":[
        {"type":"workspace","focused":)" + std::string(focus == "workspace" ? "true" : "false") + R"(,
         "nodes":[{"type":"con","pid":41,"app_id":"foot","focused":)" +
                             (focus == "foot" ? "true" : "false") + R"(,
                   "rect":{"x":0,"y":25,"width":640,"height":775},
                   "window_rect":{"x":2,"y":0,"width":636,"height":773}}],
         "floating_nodes":[{"type":"floating_con","pid":42,"app_id":null,"focused":)" +
                             (focus == "xterm" ? "true" : "false") + R"(,
                   "window_properties":{"class":"XTerm","instance":"xterm"},
                   "rect":{"x":300,"y":200,"width":400,"height":300},
                   "window_rect":{"x":0,"y":0,"width":400,"height":300}}]}]}]})";
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

TEST(SwayTree, TheFocusedWindowIsTheFocusedNodeWithItsProcessClassAndSurface) {
    EXPECT_EQ(focusedWindowInTree(treeWith("foot")),
              (FocusedWindow{41, Rect{2, 25, 636, 773}, WindowClass{"foot", "foot"}}));
    // An Xwayland window names itself by its WM_CLASS: the terminal check must see it.
    EXPECT_EQ(focusedWindowInTree(treeWith("xterm")),
              (FocusedWindow{42, Rect{300, 200, 400, 300}, WindowClass{"xterm", "XTerm"}}));
    EXPECT_EQ(focusedWindowInTree(treeWith("workspace")), FocusedWindow{});
    EXPECT_EQ(focusedWindowInTree(treeWith("nothing")), std::nullopt);
}

} // namespace
} // namespace veltaro::test
