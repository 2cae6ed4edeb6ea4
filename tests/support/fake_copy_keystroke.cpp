/*
 * Posting a keystroke schedules the configured copy on the shared clock, so even a zero delay
 * lands only at the next advance.
 */
#include "support/fake_copy_keystroke.h"

namespace veltaro {

bool FakeCopyKeystroke::prepare() {
    if (whilePreparing) {
        whilePreparing();
    }
    return !fails;
}

bool FakeCopyKeystroke::post() {
    if (fails) {
        return false;
    }
    ++posts;
    if (copy_) {
        // The event owns its items, so a later copyLandsAfter leaves it unchanged.
        clock_.at(clock_.now() + copy_->delay,
                  [this, items = copy_->items] { pasteboard_.writeFromOtherApplication(items); });
    }
    return true;
}

void FakeCopyKeystroke::copyLandsAfter(double seconds, std::vector<PasteboardItem> items) {
    copy_ = Copy{seconds, std::move(items)};
}

} // namespace veltaro
