#pragma once

#include "platform/pasteboard.h"

#include <functional>
#include <string>
#include <vector>

namespace veltaro {

// The shared clipboard. Writes by this process and by other applications both bump the
// change count; `log` records this process's calls.
class FakePasteboard : public Pasteboard {
  public:
    static constexpr const char* plainTextType = "text/plain;charset=utf-8";

    std::int64_t changeCount() override { return count_; }
    std::optional<std::vector<PasteboardItem>> items() override;
    std::optional<std::string> plainText() override;
    void clearContents() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    bool setPlainText(const std::string& text) override;

    // What another application puts on the clipboard.
    void writeFromOtherApplication(std::vector<PasteboardItem> items);
    void writeTextFromOtherApplication(const std::string& text);

    // Run right after each read of everything and of the plain text, e.g. another
    // application's write.
    std::function<void()> afterItemsRead;
    std::function<void()> afterPlainTextRead;
    // Run right after each write of this process's.
    std::function<void()> afterWrite;

    std::vector<PasteboardItem> contents;
    // An owner that does not answer: the contents cannot be read.
    bool unreadable = false;
    // A clipboard that does not take this process's text.
    bool refusesText = false;
    std::vector<std::string> log;

  private:
    std::int64_t count_ = 7;
};

PasteboardItem textItem(const std::string& text);
Bytes bytes(const std::string& text);

} // namespace veltaro
