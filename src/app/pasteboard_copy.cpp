#include "app/pasteboard_copy.h"

#include "app/cleaned_text.h"

#include <vector>

namespace veltaro {

namespace {

constexpr double copyWait = 0.12;
constexpr double pollInterval = 0.015;
// A clipboard manager that takes the clipboard over after a write changes it once more; a
// clipboard that keeps changing while it is read is left alone.
constexpr int saveAttempts = 4;

// The user's clipboard as saved: read whole between two looks at the change count that agree,
// so that no other write is mixed into it.
struct Saved {
    std::int64_t count;
    std::vector<PasteboardItem> items;
    std::optional<std::string> text;
};

// What the keystroke made the application copy.
struct Copy {
    std::int64_t count;
    std::optional<std::string> text;
};

// Types that gave no data are left out; an item without any data is kept, empty. None when
// the clipboard could not be read.
std::optional<std::vector<PasteboardItem>> itemsWithData(Pasteboard& pasteboard) {
    const auto items = pasteboard.items();
    if (!items) {
        return std::nullopt;
    }
    std::vector<PasteboardItem> saved;
    for (const PasteboardItem& item : *items) {
        PasteboardItem copy;
        for (const PasteboardEntry& entry : item.entries) {
            if (entry.data) {
                copy.entries.push_back(entry);
            }
        }
        saved.push_back(std::move(copy));
    }
    return saved;
}

// None when the clipboard could not be read, or did not hold still long enough to be read.
std::optional<Saved> save(Pasteboard& pasteboard) {
    for (int attempt = 0; attempt < saveAttempts; ++attempt) {
        const std::int64_t count = pasteboard.changeCount();
        auto items = itemsWithData(pasteboard);
        if (!items) {
            return std::nullopt;
        }
        auto text = pasteboard.plainText();
        if (pasteboard.changeCount() == count) {
            return Saved{count, std::move(*items), std::move(text)};
        }
    }
    return std::nullopt;
}

// The first write after the keystroke whose text is not the user's: a write of the user's own
// text is a clipboard manager offering the user's contents again, not the copy. The count is
// looked at every poll interval until the wait is over, and once more then.
std::optional<Copy> waitForCopy(Pasteboard& pasteboard, Clock& clock, const Saved& user) {
    const double deadline = clock.uptime() + copyWait;
    std::int64_t seen = user.count;
    while (true) {
        if (const std::int64_t count = pasteboard.changeCount(); count != seen) {
            auto text = pasteboard.plainText();
            if (text != user.text) {
                return Copy{count, std::move(text)};
            }
            seen = count;
        }
        if (deadline <= clock.uptime()) {
            return std::nullopt;
        }
        clock.sleep(pollInterval);
    }
}

// Whether the restore may replace what the clipboard holds now: the copy, or the copy's or the
// user's own text offered again (by a clipboard manager). Anything else is a newer write, which
// stays.
bool mayReplace(Pasteboard& pasteboard, const Saved& user, const std::optional<Copy>& copy) {
    if (copy && pasteboard.changeCount() == copy->count) {
        return true;
    }
    const auto text = pasteboard.plainText();
    return text == user.text || (copy && text == copy->text);
}

} // namespace

std::optional<std::string> copySelectionViaPasteboard(Pasteboard& pasteboard,
                                                      CopyKeystroke& keystroke, Clock& clock) {
    const auto user = save(pasteboard);
    // Contents that cannot be saved could not be put back: leave the clipboard alone.
    if (!user || !keystroke.post()) {
        return std::nullopt;
    }
    const auto copy = waitForCopy(pasteboard, clock, *user);
    // A write that lands between this look and the restore is still replaced: the clipboard
    // offers no compare-and-write.
    if (pasteboard.changeCount() != user->count && mayReplace(pasteboard, *user, copy)) {
        if (user->items.empty()) {
            pasteboard.clearContents();
        } else {
            // In one step: a clipboard manager fills a clipboard left without an owner.
            pasteboard.writeItems(user->items);
        }
    }
    return copy ? cleanedText(copy->text) : std::nullopt;
}

} // namespace veltaro
