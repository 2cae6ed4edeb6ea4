#include "ui/deferred_web_view.h"
#include "ui_fixture.h"

#include <gmock/gmock.h>

namespace veltaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The engine's view comes once the stand-in has been drawn; what was asked of the stand-in
// before waits for it.
class DeferredWebViewTest : public ::testing::Test {
  protected:
    DeferredWebViewTest() {
        view.setEvents({
            .started = [this] { events.push_back("started"); },
            .finished = [this] { events.push_back("finished"); },
            .failed = [this] { events.push_back("failed"); },
        });
    }

    // Shows the stand-in and waits until it has made the engine's view or said there is none.
    bool draw() {
        view.resize(300, 200);
        view.show();
        return QTest::qWaitFor([&] { return view.engineView() || !shownLabels(view).empty(); },
                               5000);
    }

    FakeWebViews engines;
    DeferredWebView view{[this](QWidget* parent) { return engines.createWebView(parent); },
                         nullptr};
    std::vector<std::string> events;
};

TEST_F(DeferredWebViewTest, ALoadBeforeTheEngineCountsAsStartedAndWaitsForIt) {
    view.load("https://quran.com/2/255");
    EXPECT_THAT(engines.made, IsEmpty());
    EXPECT_EQ(view.currentURL(), "https://quran.com/2/255");
    EXPECT_THAT(events, ElementsAre("started"));

    ASSERT_TRUE(draw());
    ASSERT_EQ(view.engineView(), &engines.last());
    EXPECT_TRUE(engines.last().isVisible());
    EXPECT_THAT(engines.last().loads, ElementsAre("https://quran.com/2/255"));
    engines.last().start();
    engines.last().finish();
    EXPECT_THAT(events, ElementsAre("started", "started", "finished"));

    view.load("https://quran.com/1/1");
    view.stop();
    EXPECT_THAT(engines.last().loads,
                ElementsAre("https://quran.com/2/255", "https://quran.com/1/1"));
    EXPECT_EQ(engines.last().stops, 1);
    EXPECT_EQ(engines.made.size(), 1u);
}

TEST_F(DeferredWebViewTest, AStopBeforeTheEngineLeavesItNothingToLoad) {
    view.load("https://quran.com/2/255");
    view.stop();
    EXPECT_EQ(view.currentURL(), std::nullopt);
    ASSERT_TRUE(draw());
    EXPECT_THAT(engines.last().loads, IsEmpty());
}

TEST_F(DeferredWebViewTest, WithoutAnEngineItSaysSoAndEndsTheLoad) {
    engines.unavailable = true;
    view.load("https://quran.com/2/255");
    ASSERT_TRUE(draw());
    EXPECT_EQ(view.engineView(), nullptr);
    EXPECT_THAT(shownLabels(view), ElementsAre("The page preview is not available."));
    EXPECT_THAT(events, ElementsAre("started", "failed"));
    EXPECT_EQ(view.currentURL(), std::nullopt);
}

} // namespace
} // namespace veltaro::testing
