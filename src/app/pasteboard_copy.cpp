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
// A clipboard manager may take the clipboard over with the copy just after the restore (CopyQ
// does about 35 ms after a change): it is watched this long, and the user's contents put back
// at most this often.
constexpr double restoreGuard = 0.06;
constexpr int restoreAttempts = 3;

// The user's clipboard as saved: read whole between two looks at the change count that agree,
// so that no other write is mixed into it.
struct Saved {
    std::int64_t count;
    std::vector<PasteboardItem> items;
    std::optional<std::string> text;
};

// A write to the clipboard: the change count it brought and the plain text it left.
struct Change {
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

// The clipboard's next change after the given count, looked for every poll interval for the
// given time and once more then.
std::optional<Change> nextChange(Pasteboard& pasteboard, Clock& clock, std::int64_t since,
                                 double wait) {
    const double deadline = clock.uptime() + wait;
    while (true) {
        if (const std::int64_t count = pasteboard.changeCount(); count != since) {
            return Change{count, pasteboard.plainText()};
        }
        if (deadline <= clock.uptime()) {
            return std::nullopt;
        }
        clock.sleep(pollInterval);
    }
}

// The copy: the first write after the keystroke whose text is not the user's. A write of the
// user's own text is most often a clipboard manager offering the user's contents again, so
// the wait goes on; when nothing else comes, it was the copy of a selection that reads as the
// clipboard already did.
std::optional<Change> waitForCopy(Pasteboard& pasteboard, Clock& clock, const Saved& user) {
    const double deadline = clock.uptime() + copyWait;
    std::optional<Change> sameText;
    std::int64_t seen = user.count;
    while (auto change = nextChange(pasteboard, clock, seen, deadline - clock.uptime())) {
        if (change->text != user.text) {
            return change;
        }
        seen = change->count;
        sameText = std::move(change);
    }
    return sameText;
}

// Whether the restore may replace what the clipboard holds now: the copy, or the copy's or the
// user's own text offered again (by a clipboard manager). Anything else is a newer write, which
// stays.
bool mayReplace(Pasteboard& pasteboard, const Saved& user, const std::optional<Change>& copy) {
    if (copy && pasteboard.changeCount() == copy->count) {
        return true;
    }
    const auto text = pasteboard.plainText();
    return text == user.text || (copy && text == copy->text);
}

void writeBack(Pasteboard& pasteboard, const std::vector<PasteboardItem>& items) {
    if (items.empty()) {
        pasteboard.clearContents();
    } else {
        // In one step: a clipboard manager fills a clipboard left without an owner.
        pasteboard.writeItems(items);
    }
}

// Puts the user's contents back unless a newer write came; and again when a clipboard
// manager that was still busy with the copy offers it once more just after. A write that
// lands between the last look and the restore is still replaced: the clipboard offers no
// compare-and-write.
void restore(Pasteboard& pasteboard, Clock& clock, const Saved& user,
             const std::optional<Change>& copy) {
    for (int attempt = 0; attempt < restoreAttempts && mayReplace(pasteboard, user, copy);
         ++attempt) {
        writeBack(pasteboard, user.items);
        const auto change = nextChange(pasteboard, clock, pasteboard.changeCount(), restoreGuard);
        // Settled, a manager offering the user's contents, or a newer write: either way done.
        if (!change || change->text == user.text || !copy || change->text != copy->text) {
            return;
        }
    }
}

} // namespace

std::optional<CleanedText> copySelectionViaPasteboard(Pasteboard& pasteboard,
                                                      CopyKeystroke& keystroke, Clock& clock) {
    // The slow part comes before the save: a write that lands while it runs is the user's
    // clipboard, not the copy.
    if (!keystroke.prepare()) {
        return std::nullopt;
    }
    const auto user = save(pasteboard);
    // Contents that cannot be saved could not be put back: leave the clipboard alone.
    if (!user || !keystroke.post()) {
        return std::nullopt;
    }
    const auto copy = waitForCopy(pasteboard, clock, *user);
    if (pasteboard.changeCount() != user->count) {
        restore(pasteboard, clock, *user, copy);
    }
    return copy ? cleanedText(copy->text) : std::nullopt;
}

} // namespace veltaro
