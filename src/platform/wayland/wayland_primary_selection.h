#pragma once

#include "platform/pasteboard.h"
#include "platform/wayland/data_control_device.h"

#include <functional>
#include <memory>
#include <mutex>

namespace veltaro {

// The primary selection through data control. Wayland names no owner, but only the client
// with the keyboard focus may set the selection, so the owner is the application that was
// frontmost when it last changed. Safe on any thread.
class WaylandPrimarySelection final : public PrimarySelection {
  public:
    // frontmostProcess: the process of the focused application, asked on the device's
    // thread at each change of the selection; without it no owner is ever known.
    WaylandPrimarySelection(std::shared_ptr<DataControlDevice> device,
                            std::function<std::optional<Pid>()> frontmostProcess);
    ~WaylandPrimarySelection() override;

    std::optional<Pid> ownerProcessID() override;
    // Wayland tells no client of buttons and keys held over other windows.
    bool selectionInProgress() override { return false; }
    std::optional<std::string> text() override;

  private:
    std::shared_ptr<DataControlDevice> device_;
    std::mutex mutex_;
    std::optional<Pid> owner_;
};

} // namespace veltaro
