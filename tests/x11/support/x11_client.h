#pragma once

#include "platform/hot_keys.h"

// Kept out of this header: Xlib's macros (None, Bool, Status) break gtest's headers.
typedef struct _XDisplay Display;

namespace veltaro::test {

// Another X client of the session's display, for playing a second application in a test:
// its own connection, closed when it goes.
class X11Client {
  public:
    // Throws std::runtime_error when the display cannot be opened.
    X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;
    ~X11Client();

    Display* display() const { return display_; }
    // A passive grab of the combination on the root window, with Caps Lock and Num Lock
    // on or off as given; false when another client holds it.
    bool grabKey(KeyCombination combination, bool capsLock = false, bool numLock = false);

    // Becomes the owner of the selection (e.g. "CLIPBOARD") and never answers a request:
    // an application that hangs.
    bool takeSelectionSilently(const char* selection);

  private:
    Display* display_;
};

} // namespace veltaro::test
