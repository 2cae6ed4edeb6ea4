#pragma once

#include "platform/pasteboard.h"
#include "platform/x11/x11_connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace veltaro {

class SelectionOwner;
class SelectionReader;

// The CLIPBOARD selection. Reads run on the calling thread over a connection of this
// object's own (one caller at a time); what this object puts on the clipboard is served
// by an owner on the main thread, where it must be constructed and destroyed. Destroyed while
// it serves the clipboard, it hands the data to the clipboard manager, if one runs.
class X11Pasteboard final : public Pasteboard {
  public:
    X11Pasteboard();
    ~X11Pasteboard() override;

    std::int64_t changeCount() override;
    std::optional<std::vector<PasteboardItem>> items() override;
    std::optional<std::string> plainText() override;
    void clearContents() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    bool setPlainText(const std::string& text) override;

  private:
    // Runs the work on the owner's thread and waits for it, within a bound.
    bool onOwnerThread(const std::function<bool(SelectionOwner&)>& work);
    // The entries when this object's owner holds the clipboard and the caller is on its
    // thread, which could not serve a read of its own.
    std::optional<std::vector<PasteboardEntry>> servedHere();

    std::mutex mutex_; // guards the reading connection
    X11Connection connection_;
    std::unique_ptr<SelectionReader> reader_;
    int fixesEventBase_ = -1;
    std::int64_t changes_ = 0;
    std::shared_ptr<SelectionOwner> owner_;
};

} // namespace veltaro
