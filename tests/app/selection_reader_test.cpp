/*
 * Checks the order in which the selected text is looked for, and when the search must stop. With
 * permission, the application's focused element and its ancestors come first, with the system's
 * focus standing in when the application gives none, and then the element under the pointer. Only
 * an application that gave no element of its own gets as far as the primary selection and the copy
 * keystroke. A protected field ends the search. The fakes log their calls and share a virtual
 * clock, so the tests can check what was left untouched as well as what was returned.
 */
#include "app/selection.h"
#include "support/fake_accessibility.h"
#include "support/fake_clock.h"
#include "support/fake_copy_keystroke.h"
#include "support/fake_pasteboard.h"
#include "support/fake_primary_selection.h"
#include "support/fake_workspace.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

// The same number appears in the accessibility log as "application 42".
constexpr Pid frontmost = 42;

const Selection unavailable{Selection::Unavailable{}};
const Selection secure{Selection::Protected{}};
Selection text(std::string value) {
    return Selection{Selection::Text{std::move(value)}};
}
// What a reader kept of a longer selection.
Selection cutText(std::string value) {
    return Selection{Selection::Text{std::move(value), TextEnd::cut}};
}

AttributeRead of(AttributeValue value) {
    return AttributeRead::of(std::move(value));
}

// Repeats a whole string, which the fill constructor of std::string cannot do: a letter with a
// combining mark is several bytes.
std::string repeated(const std::string& piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += piece;
    }
    return result;
}

class SelectionReadTest : public ::testing::Test {
  protected:
    SelectionReadTest() {
        // Tests start from an application that focuses "field" and so answers for itself; without
        // this the search would go on to the primary selection and the copy.
        ax.set("app", Attribute::focusedElement, of(FakeAccessibility::element("field")));
    }

    Selection read(std::optional<Point> at = Point{10.5, 20.25},
                   std::optional<Pid> pid = frontmost) {
        return Selection::read(at, pid, services);
    }
    bool logged(const std::string& call) const {
        return std::ranges::find(ax.log, call) != ax.log.end();
    }
    long countLogged(const std::string& call) const { return std::ranges::count(ax.log, call); }

    // A read over a tree of its own whose application focuses "field".
    Selection readFreshTree(const std::function<void(FakeAccessibility&)>& setUp) {
        // Only the tree is new, so attributes set for one case cannot leak into the next. The
        // other services, the clock among them, are the fixture's and carry on from case to case.
        FakeAccessibility tree{clock};
        tree.set("app", Attribute::focusedElement, of(FakeAccessibility::element("field")));
        setUp(tree);
        return Selection::read(
            Point{1, 2}, frontmost,
            SelectionServices{tree, pasteboard, primary, keystroke, workspace, clock});
    }

    FakeClock clock;
    FakeAccessibility ax{clock};
    FakePasteboard pasteboard;
    FakePrimarySelection primary;
    FakeCopyKeystroke keystroke{clock, pasteboard};
    testing::FakeWorkspace workspace;
    // Declared last because it is built from the members above.
    SelectionServices services{ax, pasteboard, primary, keystroke, workspace, clock};
};

struct ReadCase {
    const char* name;
    std::function<void(FakeAccessibility&)> setUp;
    Selection expected;
};

// What one focused element without ancestors gives.
const ReadCase elementCases[] = {
    {"selected text", [](auto& ax) { ax.set("field", Attribute::selectedText, of("Quran 2:255")); },
     text("Quran 2:255")},
    {"selected text trimmed",
     [](auto& ax) { ax.set("field", Attribute::selectedText, of(" \n\u2029Bukhari 1\u00a0\r")); },
     text("Bukhari 1")},
    {"tabs are not trimmed",
     [](auto& ax) { ax.set("field", Attribute::selectedText, of("\tMuslim 8\t")); },
     text("\tMuslim 8\t")},
    {"long selection cut by characters, leading spaces counted, then trimmed",
     [](auto& ax) {
         // An e with its combining accent is two code points and three bytes but counts as one
         // character. Two spaces and 8001 of them make 8003; the cut to 8000 keeps the spaces and
         // 7998 accented letters, and trimming then takes the spaces.
         ax.set("field", Attribute::selectedText, of("  " + repeated("e\u0301", 8001)));
     },
     cutText(repeated("e\u0301", 7998))},
    {"whitespace-only selection falls through to the range",
     [](auto& ax) {
         // Text that is empty after trimming counts as no answer, so the range is tried next.
         ax.set("field", Attribute::selectedText, of(" \n "));
         ax.set("field", Attribute::selectedTextRange, of(TextRange{4, 9}));
         ax.set("field", ParameterizedAttribute::stringForRange, of(" Muslim 5 "));
     },
     text("Muslim 5")},
    {"failed selected-text read falls through to the range",
     [](auto& ax) {
         ax.set("field", Attribute::selectedText, AttributeRead::failed());
         ax.set("field", Attribute::selectedTextRange, of(TextRange{0, 8}));
         ax.set("field", ParameterizedAttribute::stringForRange, of("Muslim 5"));
     },
     text("Muslim 5")},
    {"range of length 0 is not read",
     [](auto& ax) {
         // A length of 0 is a bare caret. The string is set all the same, to show that the range
         // and not a missing text stops the read.
         ax.set("field", Attribute::selectedTextRange, of(TextRange{3, 0}));
         ax.set("field", ParameterizedAttribute::stringForRange, of("Muslim 5"));
     },
     unavailable},
    {"range value of another kind is not read",
     [](auto& ax) {
         ax.set("field", Attribute::selectedTextRange, of(OtherValue{}));
         ax.set("field", ParameterizedAttribute::stringForRange, of("Muslim 5"));
     },
     unavailable},
    {"failed range read is not read",
     [](auto& ax) {
         ax.set("field", Attribute::selectedTextRange, AttributeRead::failed());
         ax.set("field", ParameterizedAttribute::stringForRange, of("Muslim 5"));
     },
     unavailable},
    {"web area marker range",
     [](auto& ax) {
         // Neither selected text nor a plain range is set, so the marker range is the only way to
         // this text.
         ax.set("field", Attribute::role, of(std::string{webAreaRole}));
         ax.set("field", Attribute::selectedTextMarkerRange, of(TextMarkerRange{}));
         ax.set("field", ParameterizedAttribute::stringForTextMarkerRange, of("Tirmidhi 7\n"));
     },
     text("Tirmidhi 7")},
    {"marker range outside a web area is not read",
     [](auto& ax) {
         // The same markers as in the case before, with only the role changed: the role decides
         // whether they are asked for.
         ax.set("field", Attribute::role, of("AXTextArea"));
         ax.set("field", Attribute::selectedTextMarkerRange, of(TextMarkerRange{}));
         ax.set("field", ParameterizedAttribute::stringForTextMarkerRange, of("Tirmidhi 7"));
     },
     unavailable},
    {"web area whose marker text is white space",
     [](auto& ax) {
         ax.set("field", Attribute::role, of(std::string{webAreaRole}));
         ax.set("field", Attribute::selectedTextMarkerRange, of(TextMarkerRange{}));
         ax.set("field", ParameterizedAttribute::stringForTextMarkerRange, of("  "));
     },
     unavailable},
    {"secure subrole checked before the selection",
     [](auto& ax) {
         // The element offers its text, so checking the subrole after the selection would hand out
         // the password.
         ax.set("field", Attribute::subrole, of(std::string{secureTextFieldSubrole}));
         ax.set("field", Attribute::selectedText, of("hunter2"));
     },
     secure},
    {"other subrole is read",
     [](auto& ax) {
         ax.set("field", Attribute::subrole, of("AXSearchField"));
         ax.set("field", Attribute::selectedText, of("Nasai 3"));
     },
     text("Nasai 3")},
    {"text value of another kind is ignored",
     [](auto& ax) { ax.set("field", Attribute::selectedText, of(true)); }, unavailable},
};

TEST_F(SelectionReadTest, ReadsOneElement) {
    for (const ReadCase& c : elementCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readFreshTree(c.setUp), c.expected);
    }
}

TEST_F(SelectionReadTest, RangeIsReadWithTheSelectedRange) {
    ax.set("field", Attribute::selectedTextRange, of(TextRange{4, 9}));
    ax.set("field", ParameterizedAttribute::stringForRange, of("Muslim 5"));
    read();
    ASSERT_EQ(ax.parameters.size(), 1u);
    // The fake answers with the same string for any range, so only the recorded parameter shows
    // that the selected range was passed on unchanged.
    EXPECT_EQ(std::get<TextRange>(ax.parameters[0]), (TextRange{4, 9}));
}

const ReadCase walkCases[] = {
    {"text on an ancestor",
     [](auto& ax) {
         // Neither the field nor the group has a selection, so the walk has to climb two steps.
         ax.setParent("field", "group");
         ax.setParent("group", "window");
         ax.set("window", Attribute::selectedText, of("Abu Dawud 4"));
     },
     text("Abu Dawud 4")},
    {"secure ancestor",
     [](auto& ax) {
         ax.setParent("field", "group");
         // The window above has readable text, but the walk must end here with the protected
         // result and not go on to it.
         ax.set("group", Attribute::subrole, of(std::string{secureTextFieldSubrole}));
         ax.setParent("group", "window");
         ax.set("window", Attribute::selectedText, of("Abu Dawud 4"));
     },
     secure},
    {"failed parent read ends the walk",
     [](auto& ax) { ax.set("field", Attribute::parent, AttributeRead::failed()); }, unavailable},
    {"parent of another kind ends the walk",
     [](auto& ax) { ax.set("field", Attribute::parent, of("window")); }, unavailable},
};

TEST_F(SelectionReadTest, WalksUpTheAncestors) {
    for (const ReadCase& c : walkCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readFreshTree(c.setUp), c.expected);
    }
}

TEST_F(SelectionReadTest, ElementThatIsItsOwnParentEndsTheWalk) {
    ax.setParent("field", "field");
    EXPECT_EQ(read(std::nullopt), unavailable);
    // One read of the subrole means the field was examined once; following the parent blindly
    // would examine it again until some limit was reached.
    EXPECT_EQ(countLogged("read subrole field"), 1);
}

TEST_F(SelectionReadTest, WalkExaminesAtMostTwelveElements) {
    // field, e1 ... e12: the twelfth element examined is e11.
    std::string child = "field";
    for (int i = 1; i <= 12; ++i) {
        const std::string parent = "e" + std::to_string(i);
        ax.setParent(child, parent);
        child = parent;
    }
    ax.set("e11", Attribute::selectedText, of("found"));
    EXPECT_EQ(read(std::nullopt), text("found"));

    // With its text gone, e11 no longer ends the walk. Its parent e12 would be the thirteenth
    // element, and the log shows that it was not even asked for its subrole.
    ax.set("e11", Attribute::selectedText, AttributeRead::absent());
    ax.set("e12", Attribute::selectedText, of("too far"));
    EXPECT_EQ(read(std::nullopt), unavailable);
    EXPECT_FALSE(logged("read subrole e12"));
}

TEST_F(SelectionReadTest, DeadlineIsCheckedBeforeTheFirstElement) {
    struct {
        double step;
        bool walked;
    } cases[] = {{0.69, true}, {0.7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ax.log.clear();
        ax.set("field", Attribute::selectedText, of("Quran 1:1"));
        // The clock moves on by this step whenever it is read, so 0.69 or 0.7 s have passed at the
        // first check. Exactly 0.7 s is already too late.
        clock.stepPerReading = c.step;
        EXPECT_EQ(read(std::nullopt) == text("Quran 1:1"), c.walked);
        EXPECT_EQ(logged("read subrole field"), c.walked);
    }
}

TEST_F(SelectionReadTest, DeadlineIsCheckedBeforeEveryElement) {
    ax.setParent("field", "group");
    ax.setParent("group", "window");
    ax.set("window", Attribute::selectedText, of("Ibn Majah 2"));
    // Five reads of 0.1 s each: the group starts at 0.5 s, the window at 1.0 s.
    ax.setReadDelay("field", 0.1);
    ax.setReadDelay("group", 0.1);
    EXPECT_EQ(read(std::nullopt), unavailable);
    // The group is begun at 0.5 s, before the limit of 0.7 s, and is read through to its parent
    // although the limit passes meanwhile: the time is checked between elements, not between the
    // reads of one.
    EXPECT_TRUE(logged("read parent group"));
    EXPECT_FALSE(logged("read subrole window"));
}

TEST_F(SelectionReadTest, UntrustedProcessTouchesNothing) {
    ax.trusted = false;
    // Both fallbacks would deliver text, so an empty result shows that the missing permission ends
    // the search before them and not only the accessibility part.
    primary.owner = frontmost;
    primary.selected = "Quran 2:255";
    keystroke.copyLandsAfter(0.01, {textItem("Quran 2:255")});
    EXPECT_EQ(read(), unavailable);
    EXPECT_EQ(ax.log, std::vector<std::string>{"trusted"});
    EXPECT_EQ(keystroke.posts, 0);
    EXPECT_EQ(primary.textReads, 0);
    EXPECT_TRUE(pasteboard.log.empty());
}

TEST_F(SelectionReadTest, SetsTheMessagingTimeouts) {
    ax.setParent("field", "group");
    read();
    // The system element gets a longer timeout than the elements of the walk. A parent needs its
    // own, set when the walk reaches it.
    EXPECT_EQ(ax.timeouts["system"], 0.25f);
    EXPECT_EQ(ax.timeouts["field"], 0.2f);
    EXPECT_EQ(ax.timeouts["group"], 0.2f);
}

TEST_F(SelectionReadTest, SwitchesOnAccessibilityAndSettlesUnlessAlreadyOn) {
    struct {
        const char* name;
        AttributeRead manual;
        std::vector<double> sleeps;
    } cases[] = {
        {"absent", AttributeRead::absent(), {0.08}},
        {"failed", AttributeRead::failed(), {0.08}},
        {"false", of(false), {0.08}},
        {"not a boolean", of("true"), {0.08}},
        {"already on", of(true), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ax.log.clear();
        clock.sleeps.clear();
        ax.set("app", Attribute::manualAccessibility, c.manual);
        ax.set("field", Attribute::selectedText, of("Quran 1:1"));
        EXPECT_EQ(read(), text("Quran 1:1"));
        // The pause follows only when the attribute did not read as true beforehand. Both switches
        // are set in either case, as the log below shows.
        EXPECT_EQ(clock.sleeps, c.sleeps);
        const std::vector<std::string> expectedStart{"trusted",
                                                     "application 42",
                                                     "read manualAccessibility app",
                                                     "set manualAccessibility app",
                                                     "set enhancedUserInterface app",
                                                     "read focusedElement app"};
        // Must stop the test when it fails: the next line steps six entries into the log, which
        // would run past the end of a shorter one.
        ASSERT_GE(ax.log.size(), expectedStart.size());
        EXPECT_EQ(std::vector(ax.log.begin(), ax.log.begin() + 6), expectedStart);
    }
}

TEST_F(SelectionReadTest, WithoutFrontmostProcessUsesOnlyTheSystemFocus) {
    ax.set("system", Attribute::focusedElement, of(FakeAccessibility::element("other")));
    ax.set("other", Attribute::selectedText, of("Quran 3:1"));
    // Set although it must not be used: looking under the pointer goes through the application,
    // which is unknown here.
    ax.elementAtPoint = "pointed";
    EXPECT_EQ(read(Point{1, 2}, std::nullopt), text("Quran 3:1"));

    ax.set("other", Attribute::selectedText, AttributeRead::absent());
    primary.owner = frontmost;
    primary.selected = "Quran 2:255";
    // The system's focused element now answers without a selection, yet the copy is still tried.
    // Only an answer from the frontmost application itself rules it out.
    keystroke.copyLandsAfter(0.01, {textItem("copied")});
    EXPECT_EQ(read(Point{1, 2}, std::nullopt), text("copied"));
    for (const std::string& call : ax.log) {
        // Covers both the creation of the application element and any call made on it, since both
        // entries contain "app".
        EXPECT_EQ(call.find("app"), std::string::npos) << call;
    }
    EXPECT_EQ(primary.textReads, 0);
}

TEST_F(SelectionReadTest, SystemFocusStandsInOnlyWhenTheApplicationHasNone) {
    ax.set("system", Attribute::focusedElement, of(FakeAccessibility::element("other")));
    ax.set("other", Attribute::selectedText, of("system text"));
    ax.elementAtPoint = "pointed";
    ax.set("pointed", Attribute::selectedText, of("pointed text"));
    // The application's own field has no selection, but it was given, so the system's focus is not
    // asked and the element under the pointer is next.
    EXPECT_EQ(read(), text("pointed text"));
    EXPECT_FALSE(logged("read subrole other"));

    // No value, a failed read and a string in place of an element all count as no focus. The
    // element under the pointer still has text, so the result also shows that the system's focus
    // comes before it.
    for (AttributeRead focus : {AttributeRead::absent(), AttributeRead::failed(), of("field")}) {
        ax.set("app", Attribute::focusedElement, focus);
        EXPECT_EQ(read(), text("system text"));
    }
}

TEST_F(SelectionReadTest, ElementAtThePointerNeedsProcessAndPoint) {
    ax.elementAtPoint = "pointed";
    ax.set("pointed", Attribute::selectedText, of("Bukhari 7"));
    EXPECT_EQ(read(Point{10.5, 20.25}), text("Bukhari 7"));
    // Both coordinates are exact in binary, so the log text does not depend on rounding.
    EXPECT_TRUE(logged("elementAt 10.500000,20.250000 app"));

    ax.log.clear();
    EXPECT_EQ(read(std::nullopt), unavailable);
    EXPECT_FALSE(logged("read subrole pointed"));
}

TEST_F(SelectionReadTest, SecureElementAtThePointer) {
    ax.elementAtPoint = "pointed";
    ax.set("pointed", Attribute::subrole, of(std::string{secureTextFieldSubrole}));
    // A copy would bring text, so the 0 posts show that a protected element also closes the way
    // through the clipboard.
    keystroke.copyLandsAfter(0.01, {textItem("copied")});
    EXPECT_EQ(read(), secure);
    EXPECT_EQ(keystroke.posts, 0);
}

// An application that gives no element of its own, as xterm does.
class SilentApplicationTest : public SelectionReadTest {
  protected:
    // Runs after the base constructor and replaces the focused element set there.
    SilentApplicationTest() { ax.set("app", Attribute::focusedElement, AttributeRead::failed()); }

    // A read on a clipboard of its own, where the copy keystroke would land "copied"; with
    // the number of keystrokes posted.
    std::pair<Selection, int> readWithCopy() {
        // Made anew for each call, so the returned count covers this read alone and no earlier
        // copy is left on the clipboard.
        FakePasteboard clipboard;
        FakeCopyKeystroke copy{clock, clipboard};
        copy.copyLandsAfter(0.01, {textItem("copied")});
        SelectionServices s{ax, clipboard, primary, copy, workspace, clock};
        Selection selection = Selection::read(Point{1, 2}, frontmost, s);
        return {selection, copy.posts};
    }
};

TEST_F(SilentApplicationTest, PrimarySelectionOfTheFrontmostApplication) {
    struct {
        const char* name;
        std::optional<Pid> owner;
        bool inProgress;
        const char* selected;
        Selection expected;
    } cases[] = {
        {"owned by the frontmost application", frontmost, false, " Muslim 5\n", text("Muslim 5")},
        {"owned by another application", 7, false, "Muslim 5", text("copied")},
        {"owner unknown", std::nullopt, false, "Muslim 5", text("copied")},
        {"still being selected", frontmost, true, "Muslim 5", text("copied")},
        {"only white space", frontmost, false, " \n", text("copied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        primary.owner = c.owner;
        primary.inProgress = c.inProgress;
        primary.selected = c.selected;
        const auto [selection, posts] = readWithCopy();
        EXPECT_EQ(selection, c.expected);
        // The copy is posted only when the primary selection gave nothing usable; when it did, the
        // clipboard is left out of it.
        EXPECT_EQ(posts, c.expected == text("copied") ? 1 : 0);
    }
}

TEST_F(SelectionReadTest, AccessibilityComesBeforePrimary) {
    ax.set("field", Attribute::selectedText, of("focused"));
    primary.owner = frontmost;
    primary.selected = "primary";
    EXPECT_EQ(read(), text("focused"));
    EXPECT_EQ(primary.textReads, 0);
}

TEST_F(SelectionReadTest, AnApplicationThatAnswersWithNothingSelectedHasNothingSelected) {
    // A password field's bullets stay on PRIMARY after its highlight has gone.
    primary.owner = frontmost;
    // Owned by the frontmost application and not in progress, so this would be accepted if the
    // primary selection were asked at all.
    primary.selected = "\u25cf\u25cf\u25cf\u25cf";
    keystroke.copyLandsAfter(0.01, {textItem("copied")});
    struct {
        const char* name;
        AttributeRead focus;
        // The "paragraph" has no attributes. That the application names an element there is
        // already an answer, even without a focused one.
        std::optional<std::string> pointed;
    } answers[] = {
        {"its focused element", of(FakeAccessibility::element("field")), std::nullopt},
        {"only the element under the pointer", AttributeRead::absent(), "paragraph"},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        ax.set("app", Attribute::focusedElement, answer.focus);
        ax.elementAtPoint = answer.pointed;
        EXPECT_EQ(read(), unavailable);
        EXPECT_EQ(primary.textReads, 0);
        EXPECT_EQ(keystroke.posts, 0);
    }
}

TEST_F(SilentApplicationTest, TheCopyNeverGoesToATerminalEmulator) {
    struct {
        const char* name;
        std::optional<WindowClass> windowClass;
        AttributeRead systemFocusRole;
        bool copies;
    } cases[] = {
        {"xterm by its class", WindowClass{"xterm", "XTerm"}, AttributeRead::absent(), false},
        {"a terminal by its role", std::nullopt, of(std::string{terminalRole}), false},
        {"an editor", WindowClass{"gedit", "Gedit"}, of(OtherValue{}), true},
        {"an unknown window", std::nullopt, AttributeRead::failed(), true},
    };
    // The application itself stays silent, so the role that marks a terminal has to come from the
    // system's focused element. That element has no text of its own, which keeps the copy as the
    // last resort.
    ax.set("system", Attribute::focusedElement, of(FakeAccessibility::element("other")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Either sign is enough to withhold the keystroke, the window class or the role. When
        // neither can be learned the copy goes ahead, as the last case shows.
        workspace.windowClass = c.windowClass;
        ax.set("other", Attribute::role, c.systemFocusRole);
        const auto [selection, posts] = readWithCopy();
        EXPECT_EQ(selection, c.copies ? text("copied") : unavailable);
        EXPECT_EQ(posts, c.copies ? 1 : 0);
    }
}

TEST_F(SelectionReadTest, NothingAnywhereIsUnavailable) {
    EXPECT_EQ(read(), unavailable);
    // The field answered that nothing is selected, so no copy is attempted, unlike in the silent
    // application below.
    EXPECT_EQ(keystroke.posts, 0);
}

TEST_F(SilentApplicationTest, NothingAnywhereIsUnavailableAfterTheCopy) {
    EXPECT_EQ(read(), unavailable);
    // The keystroke is posted but no copy was arranged to land, so the wait runs out and the
    // result is the same.
    EXPECT_EQ(keystroke.posts, 1);
}

} // namespace
} // namespace veltaro
