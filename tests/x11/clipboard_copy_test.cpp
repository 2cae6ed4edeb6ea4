// The copy fallback as lookups use it, on a real clipboard: with other clients taking the
// clipboard at the wrong moment, and again and again with the clipboard managers of the Linux
// desktops running. The user's clipboard, or a newer write, comes back byte for byte in every
// type, and every lookup reads the selection.
#include "app/pasteboard_copy.h"
#include "platform/common/steady_clock.h"
#include "platform/x11/x11_copy_keystroke.h"
#include "platform/x11/x11_pasteboard.h"
#include "support/clipboard_manager.h"
#include "support/partly_answering_owner.h"
#include "support/pasteboard_printers.h"
#include "support/paths.h"
#include "support/qt_application.h"
#include "support/user_clipboard.h"
#include "support/x11_client.h"

#include <QApplication>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sstream>

namespace veltaro {
namespace {

using namespace std::chrono_literals;
using test::ClipboardManager;

constexpr const char* selected = "Quran 2:255";

using Digests = std::map<std::string, std::string>;

// Each type with the size and a digest of its data, legible when a test fails.
Digests digests(const std::vector<PasteboardItem>& items) {
    Digests digests;
    for (const auto& item : items) {
        for (const auto& entry : item.entries) {
            std::uint64_t hash = 14695981039346656037u;
            for (const std::uint8_t byte : entry.data.value_or(Bytes{})) {
                hash = (hash ^ byte) * 1099511628211u;
            }
            digests.emplace(entry.type, entry.data ? std::to_string(entry.data->size()) +
                                                         " bytes " + std::to_string(hash)
                                                   : "no data");
        }
    }
    return digests;
}

// The clipboard as a reader sees it once it holds still (a manager may still be reading it or
// be about to take it over): the same in three looks.
Digests settledClipboard(Pasteboard& pasteboard) {
    std::optional<std::vector<PasteboardItem>> last;
    int same = 0;
    for (int look = 0; look < 60; ++look) {
        const auto count = pasteboard.changeCount();
        auto items = test::onBackgroundThread([&] { return pasteboard.items(); });
        same = items && items == last && pasteboard.changeCount() == count ? same + 1 : 0;
        if (same == 2) {
            return digests(*items);
        }
        last = std::move(items);
        test::waitUntil([] { return false; }, 150ms);
    }
    return {};
}

std::string testName(ClipboardManager::Kind kind) {
    std::ostringstream name;
    name << kind;
    std::string text = name.str();
    std::erase_if(text, [](char c) { return !std::isalnum(c); });
    return text;
}

class ClipboardCopy : public testing::Test {
  protected:
    std::optional<CleanedText> lookUp() {
        return test::onBackgroundThread(
            [&] { return copySelectionViaPasteboard(pasteboard, keystroke, clock); });
    }

    QApplication& app = test::qtApplication();
    X11Pasteboard pasteboard;
    X11CopyKeystroke keystroke;
    SteadyClock clock;
};

// The owner answers for TARGETS, and another client takes the clipboard before the types are
// read: what is saved, and put back, is that client's, read whole.
TEST_F(ClipboardCopy, AClientTakingTheClipboardWhileItIsSavedIsWhatComesBack) {
    const std::map<std::string, std::string> user = {{"UTF8_STRING", "the user's text"},
                                                     {"text/html", "<b>the user's</b>"}};
    const std::map<std::string, std::string> newer = {{"UTF8_STRING", "written while saving"}};
    const std::pair<const char*, std::map<std::string, std::string>> takers[] = {
        {"a newer write", newer}, {"a manager offering the same data", user}};
    for (const auto& [name, taken] : takers) {
        SCOPED_TRACE(name);
        std::mutex mutex;
        std::unique_ptr<test::PartlyAnsweringOwner> taker;
        test::PartlyAnsweringOwner owner("CLIPBOARD", user, {}, [&, taken = taken] {
            const std::lock_guard lock(mutex);
            if (!taker) {
                taker = std::make_unique<test::PartlyAnsweringOwner>("CLIPBOARD", taken,
                                                                     std::vector<std::string>{});
            }
        });
        const auto application = test::startReady({test::helperPath("qt_text_field"), selected});
        EXPECT_EQ(lookUp(), CleanedText{selected});
        Digests expected;
        for (const auto& [type, data] : taken) {
            expected.emplace(type, digests({{{{type, Bytes(data.begin(), data.end())}}}}).at(type));
        }
        EXPECT_EQ(settledClipboard(pasteboard), expected);
    }
}

// A session that ends right after a lookup: the user's clipboard, which Veltaro serves since
// the restore, goes to the clipboard manager before Veltaro does.
class HandOver : public ClipboardCopy,
                 public testing::WithParamInterface<ClipboardManager::Kind> {};

TEST_P(HandOver, AtQuitTheServedClipboardGoesToTheClipboardManager) {
    const ClipboardManager manager(GetParam(), pasteboard);
    test::UserClipboard user(test::UserClipboard::Image::large);
    const auto before = settledClipboard(pasteboard);
    const auto application = test::startReady({test::helperPath("qt_text_field"), selected});
    {
        X11Pasteboard quitting;
        EXPECT_EQ(test::onBackgroundThread(
                      [&] { return copySelectionViaPasteboard(quitting, keystroke, clock); }),
                  CleanedText{selected});
    }
    user.owner.reset();
    EXPECT_EQ(settledClipboard(pasteboard), before);
}

INSTANTIATE_TEST_SUITE_P(Managers, HandOver, testing::Values(ClipboardManager::Kind::xfsettingsd),
                         [](const auto& info) { return testName(info.param); });

// Without a manager, or with one that never answers, the quit does not wait for long.
TEST_F(ClipboardCopy, AtQuitWithoutAClipboardManagerThatAnswersNothingHoldsTheQuitUp) {
    for (const bool hungManager : {false, true}) {
        SCOPED_TRACE(hungManager ? "a manager that never answers" : "no manager");
        test::X11Client hung;
        if (hungManager) {
            ASSERT_TRUE(hung.takeSelectionSilently("CLIPBOARD_MANAGER"));
        }
        {
            X11Pasteboard quitting;
            ASSERT_TRUE(quitting.setPlainText("links"));
        }
        EXPECT_EQ(test::onBackgroundThread([&] { return pasteboard.plainText(); }), std::nullopt);
    }
}

class ClipboardManagers
    : public ClipboardCopy,
      public testing::WithParamInterface<std::optional<ClipboardManager::Kind>> {};

TEST_P(ClipboardManagers, TwoHundredLookupsReadTheSelectionAndLeaveEveryTypeAsItWas) {
    std::optional<ClipboardManager> manager;
    if (GetParam()) {
        manager.emplace(*GetParam(), pasteboard);
    }
    test::UserClipboard user(test::UserClipboard::Image::large);
    const auto before = settledClipboard(pasteboard);
    ASSERT_TRUE(before.contains("text/html"));
    ASSERT_EQ(before.at("image/png"), digests({{{{"image/png", user.png}}}}).at("image/png"));
    const auto application = test::startReady({test::helperPath("qt_text_field"), selected});

    std::vector<std::string> misread;
    for (int lookup = 0; lookup < 200; ++lookup) {
        const auto text = lookUp();
        if (text != CleanedText{selected}) {
            misread.push_back(std::to_string(lookup) + ": " + (text ? text->text : "(none)"));
        }
    }
    EXPECT_EQ(misread, std::vector<std::string>{});
    EXPECT_EQ(settledClipboard(pasteboard), before);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, ClipboardManagers,
    testing::Values(std::nullopt, ClipboardManager::Kind::copyq, ClipboardManager::Kind::parcellite,
                    ClipboardManager::Kind::klipper, ClipboardManager::Kind::clipman),
    [](const auto& info) { return info.param ? testName(*info.param) : std::string("none"); });

} // namespace
} // namespace veltaro
