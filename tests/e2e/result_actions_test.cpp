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

TEST_F(ResultActions, BrowserSaysWhenXdgOpenStartsButFindsNoBrowser) {
    // As xdg-open ends with no handler for the address: a moment later, with status 3.
    lookUpTyped("Bukhari 1", withXdgOpen("sleep 0.3\nexit 3\n"));
    const auto browser = waitForElement("Browser", "push button");
    ASSERT_TRUE(browser);
    click(*browser);
    EXPECT_TRUE(waitForElement("Not Opened", "push button"));
    EXPECT_TRUE(findElement(shown(), "Copy Link", "push button"));
}

TEST_F(ResultActions, BrowserStaysWhenXdgOpenHandsTheAddressOn) {
    // Records the address as the browser, and returns after a while as xdg-open does once
    // the browser has taken it.
    lookUpTyped("Bukhari 1",
                withXdgOpen("printf '%s\\n' \"$1\" >> '" + browserLog_ + "'\nsleep 0.3\n"));
    const auto browser = waitForElement("Browser", "push button");
    ASSERT_TRUE(browser);
    click(*browser);
    const std::vector<std::string> opened{sites_.base() + "/bukhari:1"};
    EXPECT_TRUE(waitUntil([&] { return browserRequests() == opened; }, timeout));
    EXPECT_FALSE(waitUntil([&] { return findElement(shown(), "Not Opened").has_value(); },
                           std::chrono::seconds(2)));
    EXPECT_TRUE(findElement(shown(), "Browser", "push button"));
}

} // namespace
} // namespace veltaro::test
