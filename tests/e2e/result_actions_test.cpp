// The result page's buttons: copy the links, open the page in the browser.
#include "support/end_to_end.h"

#include <cstdlib>
#include <filesystem>

namespace veltaro::test {
namespace {

class ResultActions : public EndToEnd {
  protected:
    void lookUpTyped(const std::string& text, const Environment& environment = {}) {
        moveTo(400, 300);
        launch(environment);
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

TEST_F(ResultActions, BrowserSaysWhenNoBrowserCouldOpenThePage) {
    // No browser anywhere: neither $BROWSER nor a program on the search path.
    const std::string noPrograms = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/no-programs";
    std::filesystem::create_directories(noPrograms);
    lookUpTyped("Bukhari 1", {{"BROWSER", ""}, {"PATH", noPrograms}});
    const auto browser = waitForElement("Browser", "push button");
    ASSERT_TRUE(browser);
    click(*browser);
    EXPECT_TRUE(waitForElement("Not Opened", "push button"));
    // The result stays, for its link to be copied.
    EXPECT_TRUE(findElement(shown(), "Copy Link", "push button"));
    EXPECT_TRUE(browserRequests().empty());
}

} // namespace
} // namespace veltaro::test
