#pragma once

#include "platform/pasteboard.h"
#include "platform/x11/x11_connection.h"

#include <memory>
#include <mutex>

namespace veltaro {

class SelectionReader;

// The PRIMARY selection, read over a connection of this object's own (safe on a
// background thread, one caller at a time).
class X11PrimarySelection final : public PrimarySelection {
  public:
    X11PrimarySelection();
    ~X11PrimarySelection() override;

    // From the X server's record of the owner's client (XRes), else from _NET_WM_PID on
    // the owner window or the nearest ancestor that carries it.
    std::optional<Pid> ownerProcessID() override;
    bool selectionInProgress() override;
    std::optional<std::string> text() override;

  private:
    std::mutex mutex_;
    X11Connection connection_;
    std::unique_ptr<SelectionReader> reader_;
};

} // namespace veltaro
