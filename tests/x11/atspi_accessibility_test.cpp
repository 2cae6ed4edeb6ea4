/*
 * Checks AtspiAccessibility against live GTK and Qt programs, a stopped process and buses that
 * give no answer. TextFieldApp starts a helper program and waits for its ready line; the fixture
 * then polls until that process has a focused element, which the tests use as the starting point
 * for their reads. A read ends in one of three ways, namely failed, succeeded without a value, or
 * succeeded with one, and textOf, elementOf and isAbsent sort these out. Tests that need to tell a
 * failure from a missing value check the succeeded flag or isAbsent, since the other two helpers
 * fold both into nullopt.
 */
#include "platform/common/atspi_accessibility.h"
#include "support/child_process.h"
#include "support/paths.h"
#include "support/qt_application.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::waitUntil;

enum class Toolkit { gtk, qt };

std::string nameOf(Toolkit toolkit) {
    return toolkit == Toolkit::gtk ? "Gtk" : "Qt";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Toolkit; otherwise failures show the raw value.
void PrintTo(Toolkit toolkit, std::ostream* out) {
    *out << nameOf(toolkit);
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// A window with one text field that has the focus and the selection [start, end).
class TextFieldApp {
  public:
    TextFieldApp(Toolkit toolkit, const std::string& text, int start, int end,
                 bool password = false) {
        // Both helpers take the same arguments in this order. The program, and for GTK its script,
        // is put in front of them below, so the optional password flag stays last.
        std::vector<std::string> argv{text, std::to_string(start), std::to_string(end)};
        if (password)
            argv.push_back("--password");
        ChildProcess::Options options;
        options.captureOutput = true;
        if (toolkit == Toolkit::gtk) {
            argv.insert(argv.begin(),
                        {"/usr/bin/python3", test::sourcePath("helpers/gtk_text_field.py")});
        } else {
            argv.insert(argv.begin(), test::helperPath("qt_text_field"));
            // Qt normally turns its accessibility bridge on only when the desktop asks for it;
            // this variable forces it on for the child.
            options.environment.emplace_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        }
        process_ = std::make_unique<ChildProcess>(argv, options);
        // Blocks for the first line of output, for at most 20 seconds. Without one ready_ stays
        // empty, and ready() turns false instead of the constructor throwing.
        ready_ = process_->readLine(20s);
        std::istringstream words(ready_.value_or(""));
        std::string word;
        // Expects "ready x y width height". When the numbers are missing, extraction fails and the
        // box keeps its zeros, so field() has a meaning only for a helper that prints them.
        words >> word >> field_.x >> field_.y >> field_.width >> field_.height;
    }

    bool ready() const { return ready_.has_value() && ready_->starts_with("ready"); }
    Pid pid() const { return process_->pid(); }
    // The field's box on the screen (reported by the GTK window only).
    Box field() const { return field_; }

  private:
    std::unique_ptr<ChildProcess> process_;
    std::optional<std::string> ready_;
    Box field_;
};

// Gives nullopt for a failed read, an absent value and a value of another type alike. A test that
// expects nullopt must therefore check read.succeeded first, or a failure would pass for "no
// text".
std::optional<std::string> textOf(const AttributeRead& read) {
    if (!read.succeeded || !read.value)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*read.value))
        return *text;
    return std::nullopt;
}

std::optional<Element> elementOf(const AttributeRead& read) {
    if (!read.succeeded || !read.value)
        return std::nullopt;
    if (const auto* element = std::get_if<Element>(&*read.value))
        return *element;
    return std::nullopt;
}

// The application answered that it has nothing here; a failed read does not count.
bool isAbsent(const AttributeRead& read) {
    return read.succeeded && !read.value;
}

class AtspiAccessibilityTest : public testing::Test {
  protected:
    // Starts the field's application and gives its focused element once it has one: the
    // application registers on the bus a moment after its window shows.
    std::optional<Element> focusedField(Toolkit toolkit, const std::string& text, int start,
                                        int end, bool password = false) {
        // A second call in one test replaces the earlier application, whose ChildProcess is
        // destroyed once the new one has been constructed.
        app = std::make_unique<TextFieldApp>(toolkit, text, start, end, password);
        std::optional<Element> focused;
        if (!app->ready())
            return focused;
        // Failed reads and absent values both count as "not yet" and are tried again. The result
        // of waitUntil is not needed: after a timeout focused is still empty, and the ASSERT_TRUE
        // in the calling test stops there.
        waitUntil(
            [&] {
                focused = elementOf(accessibility.attribute(accessibility.application(app->pid()),
                                                            Attribute::focusedElement));
                return focused.has_value();
            },
            20s);
        return focused;
    }

    AtspiAccessibility accessibility;
    std::unique_ptr<TextFieldApp> app;
};

struct SelectionCase {
    std::string name;
    Toolkit toolkit;
    std::string text;
    int start;
    int end;
    // The text expected from the selection; nullopt stands for a bare caret, where start equals
    // end.
    std::optional<std::string> selected;
};

void PrintTo(const SelectionCase& field, std::ostream* out) {
    *out << field.name;
}

std::vector<SelectionCase> selectionCases() {
    // Offsets count characters: the Arabic case tells them from UTF-8 bytes.
    const std::string arabic = "انظر قرآن 2:255 هنا";
    std::vector<SelectionCase> cases;
    for (const Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
        // "see " takes 4 characters and "Quran 2:255" takes 11, which gives the range from 4 to
        // 15.
        cases.push_back(
            {nameOf(toolkit) + "Latin", toolkit, "see Quran 2:255 here", 4, 15, "Quran 2:255"});
        // The first word and its space are 5 characters but 9 bytes in UTF-8, and the selection
        // ends at character 15 but byte 23. Offsets taken as bytes would start inside the third
        // letter.
        cases.push_back({nameOf(toolkit) + "Arabic", toolkit, arabic, 5, 15, "قرآن 2:255"});
        cases.push_back({nameOf(toolkit) + "CaretOnly", toolkit, "Bukhari 1", 3, 3, std::nullopt});
    }
    return cases;
}

class SelectionTest : public AtspiAccessibilityTest,
                      public testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, ReadsTheSelectionOfTheFocusedField) {
    const SelectionCase& field = GetParam();
    const auto focused = focusedField(field.toolkit, field.text, field.start, field.end);
    ASSERT_TRUE(focused);

    // An ordinary field has no subrole, and the read must still succeed. PasswordTest covers the
    // field that does have one.
    EXPECT_TRUE(isAbsent(accessibility.attribute(*focused, Attribute::subrole)));
    const AttributeRead text = accessibility.attribute(*focused, Attribute::selectedText);
    // Needed before the comparison: in the caret-only cases the expected value is nullopt, which
    // textOf would also give for a failed read.
    ASSERT_TRUE(text.succeeded);
    EXPECT_EQ(textOf(text), field.selected);

    const AttributeRead range = accessibility.attribute(*focused, Attribute::selectedTextRange);
    ASSERT_TRUE(range.succeeded && range.value);
    // TextRange holds a start and a length, not an end: the Latin case gives {4, 11} and the caret
    // case {3, 0}.
    const TextRange expected{field.start, field.end - field.start};
    ASSERT_EQ(std::get<TextRange>(*range.value), expected);
    // Asking for the string of the reported range must give the same text as the selectedText
    // read. A caret has no text to compare, so those cases skip this.
    if (field.selected) {
        EXPECT_EQ(textOf(accessibility.parameterizedAttribute(
                      *focused, ParameterizedAttribute::stringForRange, expected)),
                  field.selected);
    }
}

// GoogleTest wants parameter names that are unique and free of spaces and punctuation. The toolkit
// prefix keeps them apart, as in GtkLatin and QtLatin.
INSTANTIATE_TEST_SUITE_P(Fields, SelectionTest, testing::ValuesIn(selectionCases()),
                         [](const auto& info) { return info.param.name; });

class PasswordTest : public AtspiAccessibilityTest, public testing::WithParamInterface<Toolkit> {};

TEST_P(PasswordTest, ReadsAPasswordFieldAsSecure) {
    // All 7 characters are selected, so the field is reported as secure even while it holds a
    // selection.
    const auto focused = focusedField(GetParam(), "hunter2", 0, 7, true);
    ASSERT_TRUE(focused);
    EXPECT_EQ(textOf(accessibility.attribute(*focused, Attribute::subrole)),
              std::string(secureTextFieldSubrole));
}

INSTANTIATE_TEST_SUITE_P(Toolkits, PasswordTest, testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return nameOf(info.param); });

class ParentChainTest : public AtspiAccessibilityTest,
                        public testing::WithParamInterface<Toolkit> {};

TEST_P(ParentChainTest, EndsAtTheApplicationWithoutAValue) {
    const auto focused = focusedField(GetParam(), "Quran 1:1", 0, 5);
    ASSERT_TRUE(focused);

    std::vector<Element> chain{*focused};
    AttributeRead parent = accessibility.attribute(chain.back(), Attribute::parent);
    // The limit of 12 elements keeps the walk finite. If it is reached while there is still a
    // parent, the isAbsent check after the loop fails.
    while (parent.succeeded && parent.value && chain.size() < 12) {
        const Element next = std::get<Element>(*parent.value);
        // Each new parent is compared with the whole chain, which also finds a cycle that returns
        // to a middle element. The comparison goes through equal() because two handles to one
        // object can differ.
        for (const Element& seen : chain)
            ASSERT_FALSE(accessibility.equal(seen, next)) << "the chain loops";
        chain.push_back(next);
        parent = accessibility.attribute(chain.back(), Attribute::parent);
    }
    // The walk has to end with a successful read that has no value. A failed read would also leave
    // the loop, but would say nothing about where the chain ends.
    EXPECT_TRUE(isAbsent(parent));
    ASSERT_GE(chain.size(), 2u);
    // The application is the top of the chain as callers see it; the walk must not go on to the
    // desktop.
    EXPECT_TRUE(accessibility.equal(chain.back(), accessibility.application(app->pid())));
}

INSTANTIATE_TEST_SUITE_P(Toolkits, ParentChainTest, testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return nameOf(info.param); });

TEST_F(AtspiAccessibilityTest, FindsTheFieldAtAPointInsideIt) {
    // "see " is 4 characters and "Muslim 1907a" is 12, so the selection runs from 4 to 16. The
    // test uses GTK because only that helper reports the box needed to choose points.
    const auto focused = focusedField(Toolkit::gtk, "see Muslim 1907a", 4, 16);
    ASSERT_TRUE(focused);
    const Element application = accessibility.application(app->pid());
    const Box field = app->field();

    // The centre of the field. Dividing by a float keeps the half when a side is odd.
    const auto inside = accessibility.elementAtPosition(application, field.x + field.width / 2.0f,
                                                        field.y + field.height / 2.0f);
    ASSERT_TRUE(inside);
    EXPECT_TRUE(accessibility.equal(*inside, *focused));
    EXPECT_EQ(textOf(accessibility.attribute(*inside, Attribute::selectedText)), "Muslim 1907a");

    // The label above the field.
    const auto above = accessibility.elementAtPosition(application, field.x + 2.0f, field.y - 4.0f);
    ASSERT_TRUE(above);
    EXPECT_FALSE(accessibility.equal(*above, *focused));

    // A point expected to lie outside the window must give no element at all, not the application
    // or its nearest widget.
    EXPECT_FALSE(accessibility.elementAtPosition(application, 1270, 1010));
}

TEST_F(AtspiAccessibilityTest, HandlesToOneObjectAreEqual) {
    const auto focused = focusedField(Toolkit::gtk, "Quran 2:255", 0, 5);
    ASSERT_TRUE(focused);

    const auto throughDesktop =
        elementOf(accessibility.attribute(accessibility.systemWide(), Attribute::focusedElement));
    ASSERT_TRUE(throughDesktop);
    // The same widget reached by two routes gives Elements that compare as different. Code that
    // asks whether two elements are one object must call equal() and not use the operators.
    EXPECT_NE(*throughDesktop, *focused);
    EXPECT_TRUE(accessibility.equal(*throughDesktop, *focused));
    EXPECT_TRUE(accessibility.equal(accessibility.application(app->pid()),
                                    accessibility.application(app->pid())));
    EXPECT_TRUE(accessibility.equal(accessibility.systemWide(), accessibility.systemWide()));

    const auto parent = elementOf(accessibility.attribute(*focused, Attribute::parent));
    ASSERT_TRUE(parent);
    // The negative cases keep equal() from passing by accepting every pair, including two elements
    // that belong to the same process.
    EXPECT_FALSE(accessibility.equal(*parent, *focused));
    EXPECT_FALSE(accessibility.equal(accessibility.application(app->pid()), *focused));
}

TEST_F(AtspiAccessibilityTest, ReadsWithoutAnAnswerAreAbsentOrFailed) {
    const auto focused = focusedField(Toolkit::gtk, "Bukhari 1", 0, 7);
    ASSERT_TRUE(focused);
    const Element application = accessibility.application(app->pid());

    // The loop below still expects enhancedUserInterface to be absent after this write, so a write
    // must not make the attribute readable.
    accessibility.setAttribute(application, Attribute::manualAccessibility, true);
    accessibility.setAttribute(application, Attribute::enhancedUserInterface, true);
    // The application object has no text, and AT-SPI nothing of these attributes.
    for (const Attribute name :
         {Attribute::selectedText, Attribute::selectedTextRange, Attribute::selectedTextMarkerRange,
          Attribute::subrole, Attribute::parent, Attribute::enhancedUserInterface}) {
        SCOPED_TRACE(static_cast<int>(name));
        EXPECT_TRUE(isAbsent(accessibility.attribute(application, name)));
    }
    // Every application on the bus has its accessibility on: there is nothing to wait for.
    const AttributeRead manual =
        accessibility.attribute(application, Attribute::manualAccessibility);
    // Guards the std::get below, which would otherwise dereference an empty optional.
    ASSERT_TRUE(manual.succeeded && manual.value);
    EXPECT_EQ(std::get<bool>(*manual.value), true);
    EXPECT_TRUE(isAbsent(accessibility.parameterizedAttribute(
        application, ParameterizedAttribute::stringForRange, TextRange{0, 1})));

    // Parameters that name no range of the field.
    const std::vector<std::pair<ParameterizedAttribute, AttributeValue>> badParameters{
        {ParameterizedAttribute::stringForRange, TextRange{-1, 3}},
        {ParameterizedAttribute::stringForRange, TextRange{0, -1}},
        {ParameterizedAttribute::stringForRange, TextRange{1, INT64_MAX}},
        {ParameterizedAttribute::stringForRange, std::string("0-3")},
        {ParameterizedAttribute::stringForTextMarkerRange, TextMarkerRange{}},
    };
    // A bad parameter must give a failed read, unlike the absent values above. The cases cover a
    // negative start, a negative length, a start plus length beyond the largest signed 64-bit
    // number, a string in place of a range, and a text marker range.
    for (const auto& [name, parameter] : badParameters) {
        SCOPED_TRACE(parameter.index());
        EXPECT_FALSE(accessibility.parameterizedAttribute(*focused, name, parameter).succeeded);
    }
}

TEST_F(AtspiAccessibilityTest, AHungApplicationGivesFailedReads) {
    const auto focused = focusedField(Toolkit::gtk, "Quran 2:255", 0, 5);
    ASSERT_TRUE(focused);
    const Element application = accessibility.application(app->pid());

    // A stopped process keeps its connections but answers nothing, so the reads below can end only
    // by timing out.
    ASSERT_EQ(kill(app->pid(), SIGSTOP), 0);
    // Wakes the process when the test body is left, also when an assertion returns early. This
    // happens before the fixture destroys app, so the child is running again when its owner ends
    // it.
    struct Resume {
        Pid pid;
        ~Resume() { kill(pid, SIGCONT); }
    } resume{app->pid()};
    // Short limits keep the test quick. The focused element gets one of its own, while the
    // application element gets none, so its read relies on the one set for the whole system.
    accessibility.setMessagingTimeout(accessibility.systemWide(), 0.25f);
    accessibility.setMessagingTimeout(*focused, 0.2f);
    EXPECT_FALSE(accessibility.attribute(*focused, Attribute::selectedText).succeeded);
    EXPECT_FALSE(accessibility.attribute(*focused, Attribute::parent).succeeded);
    EXPECT_FALSE(accessibility.attribute(application, Attribute::focusedElement).succeeded);
    // This call returns a plain optional, so a timeout looks the same as a point with no element.
    EXPECT_FALSE(accessibility.elementAtPosition(application, 10, 10));
}

// A listening socket that never accepts: connecting succeeds, nothing ever answers.
class SilentSocket {
  public:
    // SOCK_CLOEXEC keeps the descriptor from passing to programs that the test process starts.
    SilentSocket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name: the leading NUL keeps it off the file system.
        const std::string name = "veltaro-silent-" + std::to_string(getpid());
        // The zeroed address already supplies the leading NUL, so the copy starts one byte in, and
        // its limit leaves the last byte zero. The process id in the name keeps parallel runs
        // apart.
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
        // In an abstract address every byte within the length belongs to the name, so trailing
        // zeros must not be counted. With process id 4321 the name has 19 characters, and the
        // length is 2 + 1 + 19 = 22.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        // The backlog lets the kernel complete connections although accept is never called. If
        // either call fails, address_ stays empty, which the test checks before using it.
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            listen(fd_, 8) == 0)
            address_ = "unix:abstract=" + name;
    }
    ~SilentSocket() { close(fd_); }
    const std::string& address() const { return address_; }

  private:
    int fd_;
    std::string address_;
};

TEST(AtspiUnreachableBusTest, EveryReadFailsWithinTheTimeout) {
    const SilentSocket silent;
    ASSERT_FALSE(silent.address().empty());
    // Two ways for a bus to be out of reach: a path with no socket, where connecting fails, and
    // the silent socket, where only the timeout ends the wait.
    for (const std::string& address :
         {std::string("unix:path=/nonexistent/veltaro-atspi"), silent.address()}) {
        SCOPED_TRACE(address);
        AtspiAccessibility accessibility(address);
        const Element desktop = accessibility.systemWide();
        accessibility.setMessagingTimeout(desktop, 0.25f);
        // Still trusted, so that the reader goes on to the selection and the clipboard.
        EXPECT_TRUE(accessibility.isProcessTrusted());
        EXPECT_FALSE(accessibility.attribute(desktop, Attribute::focusedElement).succeeded);
        // The test's own process certainly exists, so a failed read comes from the bus and not
        // from a missing process.
        const Element application = accessibility.application(getpid());
        EXPECT_FALSE(accessibility.attribute(application, Attribute::focusedElement).succeeded);
        EXPECT_FALSE(accessibility.elementAtPosition(application, 10, 10));
    }
}

} // namespace
} // namespace veltaro
