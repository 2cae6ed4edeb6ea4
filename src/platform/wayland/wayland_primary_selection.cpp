/*
 * Remembers which process was frontmost when the primary selection last changed, and reads the
 * selection's text on demand. The device's listener writes owner_ and ownerProcessID reads it,
 * both under the mutex. The listener holds this object's address, so the destructor takes it off
 * the device.
 */
#include "platform/wayland/wayland_primary_selection.h"

#include "platform/wayland/data_control_text.h"

namespace veltaro {

namespace {

constexpr auto readTimeout = std::chrono::seconds(1);

} // namespace

WaylandPrimarySelection::WaylandPrimarySelection(
    std::shared_ptr<DataControlDevice> device, std::function<std::optional<Pid>()> frontmostProcess)
    : device_(std::move(device)) {
    device_->setChangeListener([this, frontmostProcess](SelectionKind kind) {
        if (kind != SelectionKind::primary) {
            return;
        }
        // Asked before locking, so that a slow answer does not hold up ownerProcessID. An unknown
        // process replaces the former owner with none.
        const std::optional<Pid> owner =
            frontmostProcess ? frontmostProcess() : std::optional<Pid>{};
        std::lock_guard lock(mutex_);
        owner_ = owner;
    });
}

WaylandPrimarySelection::~WaylandPrimarySelection() {
    device_->setChangeListener({});
}

std::optional<Pid> WaylandPrimarySelection::ownerProcessID() {
    std::lock_guard lock(mutex_);
    return owner_;
}

std::optional<std::string> WaylandPrimarySelection::text() {
    if (!device_->offersPrimary()) {
        return std::nullopt;
    }
    return selectionText(*device_, SelectionKind::primary,
                         std::chrono::steady_clock::now() + readTimeout);
}

} // namespace veltaro
