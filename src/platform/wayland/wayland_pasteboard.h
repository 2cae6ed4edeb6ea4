#pragma once

#include "platform/pasteboard.h"
#include "platform/wayland/data_control_device.h"

#include <atomic>
#include <memory>

namespace veltaro {

// The Wayland clipboard through data control, so that native applications see what is put
// there and what is restored. Safe on any thread; what it writes is served by the device's
// own thread, which outlives no call.
class WaylandPasteboard final : public Pasteboard {
  public:
    explicit WaylandPasteboard(std::shared_ptr<DataControlDevice> device);

    std::int64_t changeCount() override;
    std::optional<std::vector<PasteboardItem>> items() override;
    std::optional<std::string> plainText() override;
    void clearContents() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    bool setPlainText(const std::string& text) override;

  private:
    std::shared_ptr<DataControlDevice> device_;
    std::atomic<std::int64_t> lastChange_ = 0;
};

} // namespace veltaro
