#pragma once

#include "platform/process.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltaro {

using Bytes = std::vector<std::uint8_t>;

// One type of a clipboard item, with its data if the owner gave any.
struct PasteboardEntry {
    std::string type;
    std::optional<Bytes> data;
    friend bool operator==(const PasteboardEntry&, const PasteboardEntry&) = default;
};

struct PasteboardItem {
    std::vector<PasteboardEntry> entries;
    friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;
};

// The clipboard shared by every application. Calls may come from a background thread.
class Pasteboard {
  public:
    virtual ~Pasteboard() = default;

    // Changes whenever any application writes the clipboard.
    virtual std::int64_t changeCount() = 0;
    // Everything on the clipboard; none when its owner did not answer, so that nothing the
    // user has there can be saved.
    virtual std::optional<std::vector<PasteboardItem>> items() = 0;
    virtual std::optional<std::string> plainText() = 0;
    // Leaves the clipboard empty.
    virtual void clearContents() = 0;
    // Replaces the clipboard's contents with the items in one step, never leaving it empty
    // on the way (a clipboard manager fills an empty clipboard at once); false when refused.
    virtual bool writeItems(const std::vector<PasteboardItem>& items) = 0;
    // Clears the clipboard and puts the text on it; false when it was refused.
    virtual bool setPlainText(const std::string& text) = 0;
};

// The X11 PRIMARY selection: the text most recently highlighted anywhere.
class PrimarySelection {
  public:
    virtual ~PrimarySelection() = default;

    // The process that owns the selection, if it can be told.
    virtual std::optional<Pid> ownerProcessID() = 0;
    // Whether a mouse button is held: the selection may still be growing.
    virtual bool selectionInProgress() = 0;
    virtual std::optional<std::string> text() = 0;
};

// Makes the focused application copy its selection to the clipboard.
class CopyKeystroke {
  public:
    virtual ~CopyKeystroke() = default;

    // Gets the keystroke ready, which may take a while (the shortcut's keys released, a
    // session opened), so that the clipboard saved after it is still the user's when post()
    // sends the keys; false when the keystroke cannot be made.
    virtual bool prepare() = 0;
    // Posts the keystroke at once; false when it could not be made (nothing was posted).
    virtual bool post() = 0;
};

} // namespace veltaro
