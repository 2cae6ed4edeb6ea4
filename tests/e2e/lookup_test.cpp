// Lookups as a user makes them: typed into the popup, selected in another application,
// read from the screen under the pointer, and refused in a password field.
#include "support/e2e_paths.h"
#include "support/end_to_end.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace veltaro::test {
namespace {

using namespace std::chrono_literals;

class Lookup : public EndToEnd {
  protected:
    // Alt+Shift+Q held for a while, as a hand presses it.
    static void holdShortcut() {
        xdotool({"keydown", "alt+shift+q", "sleep", "0.25", "keyup", "q+shift+alt"});
    }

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

// Several references replacing one in the same popup: their row is as tall as their buttons,
// which end above the divider under the row.
TEST_F(Lookup, ReferenceButtonsAreWholeWhenSeveralReplaceOne) {
    moveTo(400, 300);
    launch();
    ASSERT_TRUE(waitForElement("Look up a reference"));
    xdotool({"type", "--delay", "5", "Quran 2:255"});
    keys("Return");
    ASSERT_TRUE(showsResult("Quran 2:255"));
    const auto field = waitForElement("Verse or hadith reference", "text");
    ASSERT_TRUE(field);
    click(*field);
    keys("ctrl+a");
    xdotool({"type", "--delay", "5", "Bukhari 1, Muslim 2"});
    keys("Return");
    const auto button = waitForElement("Sahih al-Bukhari 1", "push button");
    ASSERT_TRUE(button && waitForElement("Copy Links", "push button"));
    std::optional<int> divider;
    for (const auto& element : shown()) {
        if (element.role == "frame" && element.box.y > button->box.y &&
            (!divider || element.box.y < *divider)) {
            divider = element.box.y;
        }
    }
    ASSERT_TRUE(divider);
    EXPECT_LE(button->box.y + button->box.height, *divider);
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

// Only the first 8000 characters of a selection are read: a number that the cut splits is no
// number of the text, while a citation before the cut is looked up.
TEST_F(Lookup, ALongSelectionCutInsideANumberGivesNoOtherVerse) {
    setPreference("hasOpened", "true");
    launch();
    // The field with all of the text selected, looked up; the field stays open while the
    // returned window lives.
    const auto lookUpSelected = [&](const std::string& text) {
        TestWindow window = gtkEntry(text, 0, static_cast<int>(text.size()));
        moveTo(window.box.centerX(), window.box.centerY());
        keys("alt+shift+q");
        return window;
    };
    {
        const auto window = lookUpSelected(std::string(7989, 'x') + " Quran 2:255");
        ASSERT_TRUE(waitForElement("Check the reference"));
        const auto shownNow = shown();
        EXPECT_TRUE(findElement(shownNow, "Enter a reference such as Quran 2:255 or Bukhari 1. "
                                          "Veltaro looks up citations, not quotes."));
        EXPECT_FALSE(findElement(shownNow, "Quran 2:25"));
        clickAt(1200, 960);
        ASSERT_TRUE(waitForPopup(false));
    }
    const auto window = lookUpSelected("Quran 2:255 " + std::string(8000, 'x'));
    EXPECT_TRUE(showsResult("Quran 2:255"));
}

TEST_F(Lookup, AnXtermSelectionWinsOverTheLineUnderThePointer) {
    setPreference("hasOpened", "true");
    launch();
    const auto window =
        xterm("printf '%s\\n\\n\\n\\n\\n\\n\\n%s\\n' \"$0\" \"$1\"; exec sleep 100000",
              {"Sunan an-Nasa'i 3104", "Quran 2:255"});
    selectXtermRow(window, 0);
    // On the other citation, too far from the selection for a screen read to find that.
    const auto away = xtermRow(window, 7);
    moveTo(away.x + 30, away.y);
    holdShortcut();
    EXPECT_TRUE(showsResult("Sunan an-Nasa\u2019i 3104"));
    EXPECT_FALSE(findElement(shown(), "Quran 2:255"));
}

TEST_F(Lookup, AShellLineTypedInXtermSurvivesTwentyLookups) {
    setPreference("hasOpened", "true");
    launch();
    // The shell line the user is typing, written to a file once Return ends it.
    const std::string typed = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/typed-line";
    const auto window =
        xterm("IFS= read -r line; printf '%s' \"$line\" > \"$0\"; exec sleep 100000", {typed});
    activate(window);
    const std::string line = "echo hello Quran 2:255";
    xdotool({"type", "--delay", "5", line});
    for (int press = 0; press < 20; ++press) {
        SCOPED_TRACE(press);
        activate(window);
        const auto on = xtermRow(window, 0);
        moveTo(on.x + 120, on.y);
        holdShortcut();
        ASSERT_TRUE(waitForPopup(true));
        // A click on the bare desktop closes it.
        clickAt(1200, 960);
        ASSERT_TRUE(waitForPopup(false));
    }
    activate(window);
    keys("Return");
    std::string written;
    EXPECT_TRUE(waitUntil(
        [&] {
            std::ifstream file(typed);
            written.assign(std::istreambuf_iterator<char>(file), {});
            return !written.empty();
        },
        timeout));
    EXPECT_EQ(written, line);
}

TEST_F(Lookup, WithNothingSelectedTheScreenUnderThePointerIsRead) {
    setPreference("hasOpened", "true");
    launch();
    const auto window = citationWindow("Quran 2:255");
    moveTo(window.box.centerX(), window.box.centerY());
    keys("alt+shift+q");
    EXPECT_TRUE(showsResult("Quran 2:255"));
    EXPECT_TRUE(sites_.requested("/2/255"));
}

TEST_F(Lookup, AScreenReadLeavesTheTrayIconInTheTray) {
    setPreference("hasOpened", "true");
    launch();
    const auto icon = trayIcon();
    ASSERT_TRUE(icon);
    const auto window = citationWindow("Quran 2:255");
    for (int lookup = 0; lookup < 2; ++lookup) {
        moveTo(window.box.centerX(), window.box.centerY());
        keys("alt+shift+q");
        ASSERT_TRUE(showsResult("Quran 2:255"));
        clickAt(1200, 960);
        ASSERT_TRUE(waitForPopup(false));
    }
    const auto inTheTray = [&] {
        const auto now = trayIcon();
        return now && now->x == icon->x && now->y == icon->y;
    };
    EXPECT_TRUE(inTheTray());
    EXPECT_FALSE(waitUntil([&] { return !inTheTray(); }, 1s));
}

TEST_F(Lookup, AStalePrimaryOfAPasswordFieldLosesToTheParagraphUnderThePointer) {
    setPreference("hasOpened", "true");
    launch();
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3",
                                 e2eSourcePath("helpers/stale_primary_window.py"), "hunter22",
                                 "Quran 2:255"},
        ChildProcess::Options{.captureOutput = true});
    const auto ready = process->readLine(timeout);
    ASSERT_TRUE(ready && ready->starts_with("ready")) << ready.value_or("");
    ScreenBox paragraph;
    std::istringstream(ready->substr(5)) >> paragraph.x >> paragraph.y >> paragraph.width >>
        paragraph.height;
    // The field's bullets are on PRIMARY, owned by the application in front.
    const auto owner = x_.selectionOwner("PRIMARY");
    ASSERT_TRUE(owner);
    ASSERT_EQ(x_.windowPid(*owner), process->pid());
    ASSERT_EQ(activePid(), process->pid());

    moveTo(paragraph.centerX(), paragraph.centerY());
    holdShortcut();
    EXPECT_TRUE(showsResult("Quran 2:255"));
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
