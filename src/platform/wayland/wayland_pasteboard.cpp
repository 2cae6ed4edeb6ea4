#include "platform/wayland/wayland_pasteboard.h"

#include "platform/common/clipboard_entries.h"
#include "platform/wayland/data_control_text.h"

#include <algorithm>

namespace veltaro {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Bounds that keep a slow or hostile owner from holding the reader.
constexpr std::size_t totalLimit = 64 * 1024 * 1024;
constexpr auto perType = 1s;
constexpr auto perRead = 3s;
constexpr auto perRequest = 1s;

// Offered by GTK 3 on Wayland, which never writes it: a legacy X11 encoding of the text
// that the other text types hold.
constexpr const char* unansweredTextType = "COMPOUND_TEXT";

// Wayland applications ask for the first two; X11 ones, through Xwayland, for the third.
const std::vector<std::string> utf8TextTypes = {"text/plain;charset=utf-8", "text/plain",
                                                "UTF8_STRING"};

} // namespace

WaylandPasteboard::WaylandPasteboard(std::shared_ptr<DataControlDevice> device)
    : device_(std::move(device)) {}

std::int64_t WaylandPasteboard::changeCount() {
    // A compositor that does not answer leaves the count where it was: no change is seen.
    if (const auto contents =
            device_->contents(SelectionKind::clipboard, SteadyClock::now() + perRequest)) {
        lastChange_ = contents->change;
    }
    return lastChange_;
}

std::optional<std::vector<PasteboardItem>> WaylandPasteboard::items() {
    const auto deadline = SteadyClock::now() + perRead;
    const auto contents = device_->contents(SelectionKind::clipboard, deadline);
    if (!contents) {
        return std::nullopt;
    }
    if (!contents->types) {
        return std::vector<PasteboardItem>{};
    }
    PasteboardItem item;
    std::size_t left = totalLimit;
    for (const std::string& type : *contents->types) {
        const bool seen = std::any_of(item.entries.begin(), item.entries.end(),
                                      [&](const auto& entry) { return entry.type == type; });
        if (seen || isSelectionMetaType(type) || type == unansweredTextType) {
            continue;
        }
        // A type that was not read whole, or a selection that changed meanwhile, could not
        // be put back as it was.
        auto data = device_->read(SelectionKind::clipboard, contents->change, type,
                                  std::min(deadline, SteadyClock::now() + perType), left);
        if (!data) {
            return std::nullopt;
        }
        left -= data->size();
        item.entries.push_back({type, std::move(data)});
    }
    return std::vector{std::move(item)};
}

std::optional<std::string> WaylandPasteboard::plainText() {
    return selectionText(*device_, SelectionKind::clipboard, SteadyClock::now() + perType);
}

void WaylandPasteboard::clearContents() {
    device_->set(SelectionKind::clipboard, std::nullopt, SteadyClock::now() + perRequest);
}

bool WaylandPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    return device_->set(SelectionKind::clipboard, mergedEntries(items),
                        SteadyClock::now() + perRequest);
}

bool WaylandPasteboard::setPlainText(const std::string& text) {
    return writeItems({PasteboardItem{utf8TextEntries(utf8TextTypes, text)}});
}

} // namespace veltaro
