#include "app/pasteboard_copy.h"

#include "app/cleaned_text.h"

#include <vector>

namespace veltaro {

namespace {

constexpr double copyWait = 0.12;
constexpr double pollInterval = 0.015;

// Types that gave no data are left out; an item without any data is kept, empty. None when
// the clipboard could not be read.
std::optional<std::vector<PasteboardItem>> savedItems(Pasteboard& pasteboard) {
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

void waitForChange(Pasteboard& pasteboard, Clock& clock, std::int64_t initialCount) {
    const double deadline = clock.uptime() + copyWait;
    while (deadline > clock.uptime() && pasteboard.changeCount() == initialCount) {
        clock.sleep(pollInterval);
    }
}

} // namespace

std::optional<std::string> copySelectionViaPasteboard(Pasteboard& pasteboard,
                                                      CopyKeystroke& keystroke, Clock& clock) {
    const std::int64_t initialCount = pasteboard.changeCount();
    const auto saved = savedItems(pasteboard);
    // Contents that cannot be saved could not be put back: leave the clipboard alone.
    if (!saved || !keystroke.post()) {
        return std::nullopt;
    }
    waitForChange(pasteboard, clock, initialCount);
    const std::int64_t copiedCount = pasteboard.changeCount();
    if (copiedCount == initialCount) {
        return std::nullopt;
    }
    std::optional<std::string> copied = cleanedText(pasteboard.plainText());
    // A write after the copy (another application, a clipboard manager taking over) is
    // newer than the user's saved contents, so it stays. A write that lands between this
    // look and the restore below is still replaced: the clipboard offers no atomic
    // compare-and-write.
    if (pasteboard.changeCount() == copiedCount) {
        pasteboard.clearContents();
        if (!saved->empty()) {
            pasteboard.writeItems(*saved);
        }
    }
    return copied;
}

} // namespace veltaro
