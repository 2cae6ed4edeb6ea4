// Texts longer than what the lookup reads, typed or read from the fake desktop by each of the
// selection's readers and looked up as the user does: the query is the cut text, and a
// citation that the cut splits is not looked up as another one.
#include "app/selection.h"
#include "support/controller_fixture.h"
#include "support/fake_accessibility.h"
#include "support/fake_clock.h"
#include "support/fake_copy_keystroke.h"
#include "support/fake_pasteboard.h"
#include "support/fake_primary_selection.h"

#include <ostream>

namespace veltaro::testing {
namespace {

enum class Source { typed, accessibleText, primarySelection, copy };

std::ostream& operator<<(std::ostream& out, Source source) {
    constexpr const char* names[] = {"typed", "accessibleText", "primarySelection", "copy"};
    return out << names[static_cast<int>(source)];
}

const popup::Message nothingFound{"Check the reference",
                                  "Enter a reference such as Quran 2:255 or Bukhari 1. Veltaro "
                                  "looks up citations, not quotes."};

const std::string letters(7989, 'x');

const struct {
    const char* name;
    std::string text;
    std::string query;
    State state;
} cases[] = {
    {"cut inside the number", letters + " Quran 2:255", letters + " Quran 2:25", nothingFound},
    {"cut inside the hadith number", letters + " Bukhari 1234", letters + " Bukhari 12",
     nothingFound},
    {"leading blanks count toward the cut", "   " + std::string(7986, 'x') + " Quran 2:255",
     std::string(7986, 'x') + " Quran 2:25", nothingFound},
    {"cut after the citation", "Quran 2:255 " + std::string(8000, 'x'),
     "Quran 2:255 " + std::string(7988, 'x'), popup::Results{{{Collection::quran, "2:255"}}}},
    {"8000 characters are not cut", letters + " Quran 2:25", letters + " Quran 2:25",
     popup::Results{{{Collection::quran, "2:25"}}}},
};

class CutTextTest : public ControllerTest, public ::testing::WithParamInterface<Source> {
  protected:
    // Looks the text up from the source: typed into the popup, or selected in the frontmost
    // application and read when the shortcut is pressed.
    void lookUp(const std::string& text) {
        if (GetParam() == Source::typed) {
            app->lookUp(text, LookupSource::typed);
            return;
        }
        textCapture.selection = selectionOf(text);
        app->hotkeyPressed();
        executor.runAll();
    }

    // What the selection reader makes of the text, found where the source puts it.
    Selection selectionOf(const std::string& text) {
        FakeClock clock;
        FakeAccessibility accessibility{clock};
        FakePasteboard pasteboard;
        FakePrimarySelection primary;
        FakeCopyKeystroke keystroke{clock, pasteboard};
        switch (GetParam()) {
        case Source::accessibleText:
            accessibility.set("app", Attribute::focusedElement,
                              AttributeRead::of(FakeAccessibility::element("field")));
            accessibility.set("field", Attribute::selectedText, AttributeRead::of(text));
            break;
        case Source::primarySelection:
            primary.owner = workspace.frontmost;
            primary.selected = text;
            break;
        case Source::copy:
            keystroke.copyLandsAfter(0.02, {textItem(text)});
            break;
        case Source::typed:
            break;
        }
        return Selection::read(Point{700, 450}, workspace.frontmost,
                               {accessibility, pasteboard, primary, keystroke, workspace, clock});
    }
};

TEST_P(CutTextTest, TheQueryIsTheCutTextAndACitationTheCutSplitsIsNone) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lookUp(c.text);
        EXPECT_EQ(state(), c.state);
        EXPECT_TRUE(app->model().query() == c.query) << app->model().query().size();
        app->dismiss();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CutTextTest,
                         ::testing::Values(Source::typed, Source::accessibleText,
                                           Source::primarySelection, Source::copy),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

} // namespace
} // namespace veltaro::testing
