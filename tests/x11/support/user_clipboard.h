#pragma once

#include "platform/pasteboard.h"
#include "support/child_process.h"

#include <memory>
#include <string>

namespace veltaro::test {

// A user's clipboard with plain text, HTML and a PNG image, owned by a Qt application.
struct UserClipboard {
    static constexpr const char* text = "Notes: Quran 1:1 — ١٢٣";
    static constexpr const char* html = "<p dir=\"rtl\">نص <b>bold</b></p>";

    // A small image, or one of about 20 MB (a screenshot's size).
    enum class Image { small, large };

    explicit UserClipboard(Image image = Image::small);

    Bytes png;
    std::unique_ptr<ChildProcess> owner;
};

// The data of the entry of that type, if the item has one.
std::optional<Bytes> dataOf(const std::vector<PasteboardItem>& items, const std::string& type);

} // namespace veltaro::test
