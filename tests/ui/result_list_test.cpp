/*
 * Checks the list of found references by driving a popup view through its model and reading what
 * the fake pasteboard, workspace and web views recorded. List tests set a Results state with
 * showResults and work on the list it returns. A FakeWebView loads nothing by itself: the test
 * plays start, finish or fail, then calls settle before it looks at widgets that react. The last
 * two tests leave the popup out and give a PagePreviewPane its own model, provider and short
 * timeout.
 */
#include "ui/elided_label.h"
#include "ui/page_preview_pane.h"
#include "ui/results_page.h"
#include "ui/spinner.h"
#include "ui_fixture.h"

#include <QPushButton>
#include <QScrollArea>
#include <gmock/gmock.h>

namespace veltaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ResultListTest : public PopupFixture {
  protected:
    // The cast is unchecked, so setState has to have put a ResultsPage in the view by the time it
    // returns. A further Results state keeps the returned list in use; showing another kind of
    // page ends it.
    ResultList& showResults(std::vector<Reference> references) {
        model.setState(popup::Results{std::move(references)});
        return *static_cast<ResultsPage&>(*view->page()).list();
    }
    std::vector<std::string> buttonTitles(const ResultList& list) {
        std::vector<std::string> titles;
        for (auto* button : list.referenceButtons()) {
            titles.push_back(button->text().toStdString());
        }
        return titles;
    }
};

TEST_F(ResultListTest, OneReferenceHasNoRowAndCopiesItsLink) {
    ResultList& list = showResults({quran("2:255")});
    EXPECT_FALSE(list.referenceRow()->isVisible());
    EXPECT_EQ(list.copyButton()->text(), "Copy Link");
    EXPECT_EQ(list.titleLabel()->text(), "Quran 2:255");
    list.copyButton()->click();
    EXPECT_EQ(pasteboard.plainText(), quran("2:255").title() + "\n" + quran("2:255").url());
    EXPECT_EQ(list.copyButton()->text(), "Copied");
}

TEST_F(ResultListTest, SeveralReferencesCopyEveryLinkWhicheverIsShown) {
    const std::vector<Reference> references{quran("2:255"), bukhari("1"), quran("1:1-7")};
    ResultList& list = showResults(references);
    EXPECT_TRUE(list.referenceRow()->isVisible());
    EXPECT_THAT(buttonTitles(list),
                ElementsAre(references[0].title(), references[1].title(), references[2].title()));
    EXPECT_EQ(list.copyButton()->text(), "Copy Links");
    // The third reference is shown before copying, so a copy of just the shown one would fail the
    // comparison below.
    list.referenceButtons()[2]->click();
    list.copyButton()->click();
    std::string expected;
    for (const auto& reference : references) {
        // The separator is empty while expected is, so no blank line comes first. Two references
        // give title, newline, address, two newlines, title, newline, address.
        expected += (expected.empty() ? "" : "\n\n") + reference.title() + "\n" + reference.url();
    }
    EXPECT_EQ(pasteboard.plainText(), expected);
}

TEST_F(ResultListTest, RefusedCopyKeepsTheButtonTitle) {
    // The refusal is set before the click, since the title turns to Copied only when the
    // pasteboard takes the text.
    pasteboard.refusesText = true;
    ResultList& list = showResults({quran("2:255"), bukhari("1")});
    list.copyButton()->click();
    EXPECT_EQ(list.copyButton()->text(), "Copy Links");
}

TEST_F(ResultListTest, ChoosingAReferenceRetitlesLoadsAndRepointsTheBrowser) {
    ResultList& list = showResults({quran("2:255"), bukhari("1")});
    FakeWebView& web = webViews.last();
    EXPECT_THAT(web.loads, ElementsAre(quran("2:255").url()));

    list.referenceButtons()[1]->click();
    EXPECT_EQ(list.titleLabel()->text(), qs(bukhari("1").title()));
    EXPECT_THAT(web.loads, ElementsAre(quran("2:255").url(), bukhari("1").url()));
    list.browserButton()->click();
    EXPECT_THAT(workspace.opened, ElementsAre(bukhari("1").url()));

    // Choosing the first again loads it again.
    list.referenceButtons()[0]->click();
    EXPECT_THAT(web.loads,
                ElementsAre(quran("2:255").url(), bukhari("1").url(), quran("2:255").url()));
    // The shown button is the tinted one.
    EXPECT_NE(list.referenceButtons()[0]->styleSheet(), list.referenceButtons()[1]->styleSheet());
}

TEST_F(ResultListTest, NewResultsShowTheirFirstReferenceButKeepCopied) {
    ResultList& list = showResults({quran("2:255"), bukhari("1")});
    list.referenceButtons()[1]->click();
    list.copyButton()->click();
    // Button 1 was chosen before, so a kept index would now show Quran 3:1 and fail the title
    // check below.
    ResultList& same = showResults({bukhari("7"), quran("3:1"), bukhari("8")});
    EXPECT_EQ(&same, &list);
    EXPECT_THAT(buttonTitles(list),
                ElementsAre(bukhari("7").title(), quran("3:1").title(), bukhari("8").title()));
    EXPECT_EQ(list.titleLabel()->text(), qs(bukhari("7").title()));
    EXPECT_EQ(webViews.last().loads.back(), bukhari("7").url());
    EXPECT_EQ(list.copyButton()->text(), "Copied");
}

// The row of reference buttons is as tall as the buttons and its margins, also when the
// references of several replace a single one in the same list.
TEST_F(ResultListTest, ReferenceButtonsKeepTheirHeightWhenSeveralReplaceOne) {
    ResultList& first = showResults({quran("2:255"), bukhari("1")});
    settle();
    const int height = first.referenceButtons().front()->height();
    ResultList& list = showResults({quran("2:255")});
    // With a new list for the single reference, the change from a hidden row to a filled one would
    // not be tested.
    ASSERT_EQ(&list, &first);
    showResults({quran("2:255"), bukhari("1"), quran("1:1-7")});
    settle();
    ASSERT_TRUE(list.referenceRow()->isVisible());
    for (QPushButton* button : list.referenceButtons()) {
        EXPECT_EQ(button->height(), height) << button->text().toStdString();
        // Equal heights alone would also pass if the buttons were squeezed both times, so each
        // must also reach its size hint.
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
        const QRect inRow(button->mapTo(list.referenceRow(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(list.referenceRow()->rect().contains(inRow)) << button->text().toStdString();
    }
}

TEST_F(ResultListTest, ResultsAfterAnotherPageStartAfresh) {
    ResultList& first = showResults({quran("2:255")});
    first.copyButton()->click();
    // Ready takes the results page away, so the next Results state builds a new list with its own
    // web view: two are made in all, and first is no longer used.
    model.setState(popup::Ready{});
    ResultList& second = showResults({quran("2:255")});
    EXPECT_EQ(second.copyButton()->text(), "Copy Link");
    EXPECT_EQ(webViews.made.size(), 2u);
}

TEST_F(ResultListTest, SpinnerShowsWhileThePreviewLoads) {
    ResultList& list = showResults({quran("2:255")});
    FakeWebView& web = webViews.last();
    EXPECT_FALSE(list.spinner()->isVisible());
    web.start();
    settle();
    EXPECT_TRUE(list.spinner()->isVisible());
    web.finish();
    settle();
    EXPECT_FALSE(list.spinner()->isVisible());
    // A failure, also before the page arrived, ends the loading state.
    web.start();
    web.fail();
    settle();
    EXPECT_FALSE(list.spinner()->isVisible());
}

TEST_F(ResultListTest, PreviewOnAnotherPageLoadsOnlyANewReference) {
    ResultList& list = showResults({quran("2:255"), bukhari("1")});
    FakeWebView& web = webViews.last();
    // A link followed inside the preview.
    web.shown = "https://example.org/elsewhere";
    web.start();
    settle();
    // The creation's load is not recorded: the update loads the reference once more.
    EXPECT_EQ(web.loads.size(), 2u);
    // The second load has set shown back to the reference, so it is moved away again. The
    // reference is now recorded, and a report from another address adds no third load.
    web.shown = "https://example.org/next";
    web.finish();
    settle();
    EXPECT_EQ(web.loads.size(), 2u);
    list.referenceButtons()[1]->click();
    EXPECT_EQ(web.loads.back(), bukhari("1").url());
}

TEST_F(ResultListTest, LongTitleIsCutWithAnEllipsis) {
    ResultList& list = showResults({Reference{Collection::tirmidhi, "2516"}});
    auto& title = const_cast<ElidedLabel&>(*list.titleLabel());
    // At 40 pixels the title does not fit and ends in U+2026. At 1000 it fits and must come back
    // in full, so the cut may not alter text().
    title.resize(40, title.height());
    EXPECT_TRUE(title.shownText().endsWith(QChar(0x2026))) << title.shownText().toStdString();
    title.resize(1000, title.height());
    EXPECT_EQ(title.shownText(), title.text());
}

TEST_F(ResultListTest, TheBrowserButtonSaysWhenThePageCouldNotBeOpened) {
    ResultList& list = showResults({quran("2:255")});
    EXPECT_EQ(list.browserButton()->text(), "Browser");
    list.browserButton()->click(); // the workspace opens nothing
    EXPECT_EQ(list.browserButton()->text(), "Not Opened");
    EXPECT_EQ(list.browserButton()->toolTip(),
              "No browser could open the page. Copy the link instead.");
    // Now the workspace accepts this address, and a successful opening has to clear both the
    // earlier title and the tool tip.
    workspace.openable.insert(quran("2:255").url());
    list.browserButton()->click();
    EXPECT_EQ(list.browserButton()->text(), "Browser");
    EXPECT_EQ(list.browserButton()->toolTip(), "");
    // The handler that took the address fails afterwards (xdg-open with no browser).
    workspace.lateFailures.back()();
    // The opening had counted as a success, so the late report must bring back the failed title
    // and tool tip without another click.
    EXPECT_EQ(list.browserButton()->text(), "Not Opened");
    EXPECT_EQ(list.browserButton()->toolTip(),
              "No browser could open the page. Copy the link instead.");
}

TEST_F(ResultListTest, MissingWebEngineLeavesCopyAndBrowserWorking) {
    // Must come before showResults, because the provider is asked for a view while the page is
    // built. No view is made here, so webViews.last() may not be called.
    webViews.unavailable = true;
    ResultList& list = showResults({quran("2:255")});
    EXPECT_EQ(list.preview()->webView(), nullptr);
    list.browserButton()->click();
    EXPECT_THAT(workspace.opened, ElementsAre(quran("2:255").url()));
}

TEST(PagePreviewPaneTest, LoadThatDoesNotFinishIsStoppedAtTheTimeout) {
    PreviewModel model;
    FakeWebViews webViews;
    PagePreviewPane pane("https://quran.com/1/1", model, webViews, nullptr,
                         std::chrono::milliseconds(20));
    webViews.last().start();
    // The model may not be loading yet, and the second wait alone would then pass at once. Since
    // finish is never called, the 20 ms timeout has to end the load; 5000 is just the upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isLoading(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 5000));
    EXPECT_EQ(webViews.last().stops, 1);
}

TEST(PagePreviewPaneTest, FinishedLoadIsNotStopped) {
    PreviewModel model;
    FakeWebViews webViews;
    PagePreviewPane pane("https://quran.com/1/1", model, webViews, nullptr,
                         std::chrono::milliseconds(50));
    webViews.last().start();
    webViews.last().finish();
    // Three times the 50 ms timeout, so a timer still running after the finish would have fired
    // and raised stops to 1.
    QTest::qWait(150);
    EXPECT_EQ(webViews.last().stops, 0);
    EXPECT_FALSE(model.isLoading());
}

} // namespace
} // namespace veltaro::testing
