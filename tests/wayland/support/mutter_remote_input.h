#pragma once

#include "platform/common/glib_handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace veltaro::test {

// Keys and buttons through mutter's own remote-desktop service (org.gnome.Mutter.RemoteDesktop,
// which GNOME's portal uses), on a session of its own that lasts as long as this object's
// bus connection. mutter takes them through its real input path; its seat has a keyboard
// (which GTK needs to count a window as focused) only once such a device exists, so one is
// made at once. Absolute pointer motion needs a screen cast, which a headless mutter without
// PipeWire has not: there is none here.
class MutterRemoteInput {
  public:
    // None where mutter's service does not answer on the session bus.
    static std::unique_ptr<MutterRemoteInput> connect();
    ~MutterRemoteInput();

    void key(int code, bool pressed);
    void button(int code, bool pressed);

  private:
    MutterRemoteInput(ObjectPtr<GDBusConnection> bus, std::string session);
    void notify(const char* method, GVariant* parameters);

    ObjectPtr<GDBusConnection> bus_;
    std::string session_;
};

} // namespace veltaro::test
