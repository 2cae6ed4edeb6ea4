// Veltaro and the clipboard of a Plasma Wayland session: the links it copies reach a native
// application, and a lookup through the synthetic copy leaves the user's clipboard as it was,
// byte for byte in every type, for native applications.
#include "support/native_clipboard.h"
#include "support/paths.h"
#include "support/qt_application.h"
#include "support/wayland_veltaro.h"

#include <gtest/gtest.h>

namespace veltaro::test {
namespace {

class WaylandClipboardLookup : public testing::Test, public WaylandVeltaro {
  protected:
    std::string shownNames() {
        std::string names;
        for (const auto& element : shown()) {
            names += element.role + " '" + element.name + "' " + element.text + "\n";
        }
        return names;
    }
    void clickOn(const AccessibleElement& element) {
        input.moveTo(element.box.x + element.box.width / 2.0,
                     element.box.y + element.box.height / 2.0);
        input.click();
    }
};

std::string textOf(const std::optional<Bytes>& data) {
    return data ? std::string(data->begin(), data->end()) : "(nothing)";
}

TEST_F(WaylandClipboardLookup, CopiedLinksArePastedIntoANativeApplication) {
    launch();
    const auto user = clipboardOwner({"text/plain;charset=utf-8", "the user's own text"});
    ASSERT_EQ(startAgain({}), 0);
    ASSERT_TRUE(waitForElement("Look up a reference"));
    input.type("Quran 2:255");
    input.keys({evdev::enter});
    const auto copy = waitForElement("Copy Link", "push button");
    ASSERT_TRUE(copy);
    clickOn(*copy);
    const std::string link = sites.base() + "/2/255";
    EXPECT_TRUE(waitUntil([&] {
        return textOf(pasted("text/plain")).find(link) != std::string::npos;
    })) << textOf(pasted("text/plain"));

    // A GTK entry pastes it with Ctrl+V, from Veltaro's clipboard, over the session's own
    // clipboard protocol.
    const auto entry = gtkEntry("");
    input.keys({evdev::leftCtrl, 47}); // Ctrl+V
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& element : AccessibleTree(entry->pid()).showing()) {
            if (element.role == "text" && element.text.find(link) != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
}

TEST_F(WaylandClipboardLookup, TheSyntheticCopyLeavesTheUsersClipboardAsItWas) {
    launch();
    const std::vector<std::pair<std::string, Bytes>> clipboard = {
        {"text/plain;charset=utf-8", Bytes{'n', 'o', 't', 'e', 's'}},
        {"text/html", Bytes{'<', 'b', '>', 'n', '<', '/', 'b', '>'}},
        {"image/png", patternBytes(300000)}};
    const auto user = clipboardOwner({"text/plain;charset=utf-8", "notes", "text/html", "<b>n</b>",
                                      "image/png", "@bytes:300000"});
    // A Qt field that offers nothing over AT-SPI and sets no primary selection: only the
    // synthetic copy reads it.
    ChildProcess::Options native;
    native.environment = {{"QT_QPA_PLATFORM", "wayland"}};
    native.captureOutput = true;
    ChildProcess field({helperPath("qt_text_field"), "see Muslim 5 today", "4", "12"}, native);
    ASSERT_EQ(field.readLine(timeout), "ready");
    input.moveTo(200, 150);
    input.keys({evdev::leftAlt, evdev::leftShift, evdev::q});
    EXPECT_TRUE(showsResult("Sahih Muslim 5")) << shownNames() << log();
    for (const auto& [type, data] : clipboard) {
        EXPECT_EQ(pasted(type), data) << type;
    }
}

} // namespace
} // namespace veltaro::test
