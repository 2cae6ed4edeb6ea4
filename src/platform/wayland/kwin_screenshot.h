#pragma once

#include "platform/common/dbus_calls.h"
#include "platform/geometry.h"

#include <QImage>
#include <atomic>
#include <mutex>

namespace veltaro {

// Images of an area of the desktop from KWin itself (org.kde.KWin.ScreenShot2), without the
// pointer, which the Screenshot portal draws over the very text it points at. KWin serves
// only programs that a desktop entry grants the interface (X-KDE-DBUS-Restricted-Interfaces,
// with the program's absolute path in Exec): an installed Veltaro. Safe on any thread.
class KWinScreenShot {
  public:
    // The area in the compositor's space (upper-left origin, logical pixels), at the
    // displays' own density. Fails without KWin or its grant; after a refusal it is not
    // asked again.
    Result<QImage> area(const Rect& area);

  private:
    Result<GDBusConnection*> connection();

    std::mutex mutex_;
    ObjectPtr<GDBusConnection> connection_;
    std::atomic<bool> unavailable_ = false;
};

} // namespace veltaro
