// The keyboard on a real X server, with the web engine's preview holding the focus: Escape
// still closes the popup, and the keys reach the page until the search field is clicked.

#include "panel_with_preview.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <string>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using test::PanelWithPreview;

// Shown without the focus, as for a selected citation: the click into the page below gives
// the window and the engine's own the focus.
class PreviewKeyboardTest : public ::testing::Test, public PanelWithPreview {
  protected:
    // The result page's preview, its engine's view made; a failure when it is not.
    DeferredWebView* showResult() {
        model.setState(popup::Results{{{Collection::quran, "2:255"}}});
        panel.setFrame({100, 100, 470, 540});
        panel.orderFrontRegardless();
        return waitForEngineView();
    }

    // Clicks into the middle of the preview, again if the click came too early, until it
    // has the keyboard.
    bool focusPage(const DeferredWebView& preview) {
        const QPoint centre = preview.mapToGlobal(preview.rect().center());
        for (int click = 0; click < 5; ++click) {
            PanelWithPreview::click(centre);
            if (test::waitUntil([&] { return hasFocus(preview); }, 2s)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PreviewKeyboardTest, EscapeClosesWhileThePreviewHasTheFocus) {
    DeferredWebView* preview = showResult();
    ASSERT_NE(preview, nullptr);
    // A page, and a text field filling one: the engine keeps the editing keys of a field.
    for (const std::string page :
         {"<p>Quran 2:255</p>", "<textarea style='position:fixed;inset:0'></textarea>"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(load(*preview, "data:text/html," + page));
        ASSERT_TRUE(focusPage(*preview));
        // The popup still counts as the key window: the shortcut closes it.
        EXPECT_TRUE(panel.isKeyWindow());
        // A click into a page that has the keyboard leaves it there, though openbox gives the
        // focus to the popup's window at every click.
        click(preview->mapToGlobal(preview->rect().center()));
        test::waitUntil([] { return false; }, 500ms);
        EXPECT_TRUE(hasFocus(*preview));
        const int before = closes;
        test::run({"xdotool", "key", "Escape"});
        EXPECT_TRUE(test::waitUntil([&] { return closes > before; }));
    }
}

TEST_F(PreviewKeyboardTest, TypingGoesToThePageUntilTheSearchFieldIsClicked) {
    DeferredWebView* preview = showResult();
    ASSERT_NE(preview, nullptr);
    // What is typed into the page's field takes the page to about:blank.
    ASSERT_TRUE(load(*preview, "data:text/html,<textarea style='position:fixed;inset:0' "
                               "oninput=\"location.href='about:blank'\"></textarea>"));
    auto* field = panel.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QString query = field->text();
    ASSERT_TRUE(focusPage(*preview));
    test::run({"xdotool", "type", "abc"});
    EXPECT_TRUE(test::waitUntil([&] {
        const auto url = preview->currentURL();
        return url == "about:blank";
    }));
    EXPECT_EQ(field->text(), query);

    click(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }));
    field->clear();
    test::run({"xdotool", "type", "Bukhari 1"});
    EXPECT_TRUE(test::waitUntil([&] { return field->text() == "Bukhari 1"; }));
    EXPECT_FALSE(hasFocus(*preview));
}

} // namespace
} // namespace veltaro
