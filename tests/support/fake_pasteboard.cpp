/*
 * Keeps the clipboard in memory and raises the change count whenever its contents are replaced or
 * cleared. The hooks let a test slip another application's write in between two calls of the code
 * under test.
 */
#include "support/fake_pasteboard.h"

namespace veltaro {

std::optional<std::vector<PasteboardItem>> FakePasteboard::items() {
    log.push_back("items");
    if (unreadable) {
        return std::nullopt;
    }
    // Copied before the hook runs, so a write made there raises the change count but does not show
    // up in the items returned.
    auto items = contents;
    if (afterItemsRead) {
        afterItemsRead();
    }
    return items;
}

std::optional<std::string> FakePasteboard::plainText() {
    log.push_back("plainText");
    std::optional<std::string> text;
    for (const PasteboardItem& item : contents) {
        for (const PasteboardEntry& entry : item.entries) {
            // The first plain text entry that has data wins; entries without data are skipped.
            if (!text && entry.type == plainTextType && entry.data) {
                text = std::string(entry.data->begin(), entry.data->end());
            }
        }
    }
    if (afterPlainTextRead) {
        afterPlainTextRead();
    }
    return text;
}

void FakePasteboard::clearContents() {
    log.push_back("clear");
    contents.clear();
    ++count_;
}

bool FakePasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    log.push_back("write");
    contents = items;
    ++count_;
    if (afterWrite) {
        afterWrite();
    }
    return true;
}

bool FakePasteboard::setPlainText(const std::string& text) {
    log.push_back("setPlainText");
    // A refused text leaves both the contents and the change count as they were.
    if (refusesText) {
        return false;
    }
    contents = {textItem(text)};
    ++count_;
    return true;
}

// Neither logs nor runs afterWrite, so a hook can call this without triggering itself.
void FakePasteboard::writeFromOtherApplication(std::vector<PasteboardItem> items) {
    contents = std::move(items);
    ++count_;
}

void FakePasteboard::writeTextFromOtherApplication(const std::string& text) {
    writeFromOtherApplication({textItem(text)});
}

PasteboardItem textItem(const std::string& text) {
    return {{{FakePasteboard::plainTextType, bytes(text)}}};
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace veltaro
