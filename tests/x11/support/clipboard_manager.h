#pragma once

#include "platform/pasteboard.h"
#include "support/child_process.h"

#include <memory>
#include <ostream>

namespace veltaro::test {

// A clipboard manager of the Linux desktops, from the distribution, running in the session.
// Each keeps a history of what the clipboard held; Parcellite, KDE's Klipper and Xfce's
// clipman also give an emptied clipboard its last contents again, and clipman is the ICCCM
// CLIPBOARD_MANAGER that takes the data of an owner that quits. xfsettingsd, Xfce's settings
// daemon, is a CLIPBOARD_MANAGER that keeps an owner's data only when the owner asks it to
// (SAVE_TARGETS) as it quits.
class ClipboardManager {
  public:
    enum class Kind { copyq, parcellite, klipper, clipman, xfsettingsd };

    // Starts it and returns once it is in place: the Xfce programs own CLIPBOARD_MANAGER, and
    // the others are seen to follow the clipboard through the probe (a pasteboard of the
    // test process, used on the main thread). Throws std::runtime_error when it does not get
    // there.
    ClipboardManager(Kind kind, Pasteboard& probe);

  private:
    // Clipman ends a minute after its start without a tray to show its icon in.
    std::unique_ptr<ChildProcess> tray_;
    std::unique_ptr<ChildProcess> process_;
};

std::ostream& operator<<(std::ostream& out, ClipboardManager::Kind kind);

} // namespace veltaro::test
