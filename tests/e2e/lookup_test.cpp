// Lookups as a user makes them: typed into the popup, selected in another application,
// read from the screen under the pointer, and refused in a password field.
#include "support/end_to_end.h"

#include <functional>

namespace veltaro::test {
namespace {

using namespace std::chrono_literals;

class Lookup : public EndToEnd {
  protected:
    // The result page of one reference: its title and the copy button show.
    bool showsResult(const std::string& title) {
        return waitForElement("Copy Link", "push button") && waitForElement(title);
    }
};

TEST_F(Lookup, ATypedReferenceShowsItsResultAndThePreviewLoadsItsPage) {
    moveTo(400, 300);
    launch();
    ASSERT_TRUE(waitForElement("Look up a reference"));
    // The header's book and the field's magnifier only decorate: no image for screen readers.
    for (const auto& element : shown()) {
        EXPECT_NE(element.role, "image") << element.name;
    }
    xdotool({"type", "--delay", "5", "Quran 2:255"});
    keys("Return");
    EXPECT_TRUE(showsResult("Quran 2:255"));
    EXPECT_TRUE(sites_.requested("/2/255"));
}

struct SelectionCase {
    std::string application;
    std::string text;
    std::string title;
    std::string path;
};

std::ostream& operator<<(std::ostream& out, const SelectionCase& c) {
    return out << c.application;
}

class SelectedText : public Lookup, public testing::WithParamInterface<SelectionCase> {
  protected:
    TestWindow selectIn(const SelectionCase& c) {
        const std::string text = "see " + c.text + " today";
        const int start = 4;
        const int end = start + static_cast<int>(c.text.size());
        if (c.application == "gtk") {
            return gtkEntry(text, start, end);
        }
        if (c.application == "qt") {
            return qtTextField(text, start, end);
        }
        return xtermSelection(c.text);
    }
};

TEST_P(SelectedText, TheShortcutShowsItsResultAndLeavesTheClipboardAsItWas) {
    const auto& c = GetParam();
    setPreference("hasOpened", "true");
    launch();
    const auto clipboard = holdClipboard("the user's own text");
    const std::string before = clipboardContents();
    ASSERT_EQ(before.find("image none"), std::string::npos) << before;

    const auto window = selectIn(c);
    moveTo(window.box.centerX(), window.box.centerY());
    keys("alt+shift+q");
    EXPECT_TRUE(showsResult(c.title));
    EXPECT_TRUE(sites_.requested(c.path));
    EXPECT_EQ(clipboardContents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Applications, SelectedText,
    testing::Values(SelectionCase{"gtk", "Quran 2:255", "Quran 2:255", "/2/255"},
                    SelectionCase{"qt", "Muslim 5", "Sahih Muslim 5", "/muslim:5"},
                    SelectionCase{"xterm", "Bukhari 1", "Sahih al-Bukhari 1", "/bukhari:1"}),
    [](const auto& info) { return info.param.application; });

TEST_F(Lookup, WithNothingSelectedTheScreenUnderThePointerIsRead) {
    setPreference("hasOpened", "true");
    launch();
    const auto window = citationWindow("Quran 2:255");
    moveTo(window.box.centerX(), window.box.centerY());
    keys("alt+shift+q");
    EXPECT_TRUE(showsResult("Quran 2:255"));
    EXPECT_TRUE(sites_.requested("/2/255"));
}

TEST_F(Lookup, APasswordFieldIsProtectedAndTheScreenIsNotRead) {
    setPreference("hasOpened", "true");
    launch();
    const auto window = gtkEntry("Quran 2:255", 0, 11, true);
    moveTo(window.box.centerX(), window.box.centerY());
    keys("alt+shift+q");
    ASSERT_TRUE(waitForElement("Protected field"));
    EXPECT_TRUE(
        findElement(shown(), "Move away from the password field or enter a reference here."));
    // The read-screen button is out of reach while the field is protected.
    EXPECT_FALSE(findElement(shown(), "Read Near Pointer"));
}

} // namespace
} // namespace veltaro::test
