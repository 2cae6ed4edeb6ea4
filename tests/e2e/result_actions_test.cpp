// The result page's buttons: copy the links, open the page in the browser.
#include "support/end_to_end.h"

namespace veltaro::test {
namespace {

class ResultActions : public EndToEnd {
  protected:
    void lookUpTyped(const std::string& text) {
        moveTo(400, 300);
        launch();
        ASSERT_TRUE(waitForElement("Look up a reference"));
        xdotool({"type", "--delay", "5", text});
        keys("Return");
    }
};

TEST_F(ResultActions, CopyLinksPutsTheTitlesAndAddressesOnTheClipboard) {
    const auto clipboard = holdClipboard("the user's own text");
    lookUpTyped("Quran 2:255 and Bukhari 1");
    const auto copy = waitForElement("Copy Links", "push button");
    ASSERT_TRUE(copy);
    click(*copy);
    const std::string expected = "image none\nQuran 2:255\n" + sites_.base() +
                                 "/2/255\n\nSahih al-Bukhari 1\n" + sites_.base() + "/bukhari:1\n";
    EXPECT_TRUE(waitUntil([&] { return clipboardContents() == expected; }, timeout))
        << clipboardContents();
}

TEST_F(ResultActions, BrowserOpensTheShownAddress) {
    lookUpTyped("Bukhari 1");
    const auto browser = waitForElement("Browser", "push button");
    ASSERT_TRUE(browser);
    click(*browser);
    EXPECT_TRUE(waitUntil(
        [&] { return browserRequests() == std::vector{sites_.base() + "/bukhari:1"}; }, timeout));
}

} // namespace
} // namespace veltaro::test
