#pragma once

#include "platform/hot_keys.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <map>

struct xcb_connection_t;
typedef struct _XDisplay Display;

namespace veltaro {

// Hot keys as passive key grabs on the root window, on Qt's own X connection so that the
// presses arrive through Qt's event loop on the main thread. Needs a QGuiApplication on
// the xcb platform.
class X11HotKeys final : public HotKeys, private QAbstractNativeEventFilter {
  public:
    X11HotKeys();
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    bool installHandler(std::function<void(std::uint32_t id)> onPress) override;
    void removeHandler() override;
    // The X server tells at once whether another client holds the combination.
    std::optional<HotKeyRegistration> registerHotKey(KeyCombination combination, std::uint32_t id);
    void registerHotKey(KeyCombination combination, std::uint32_t id,
                        Registered registered) override {
        registered(registerHotKey(combination, id));
    }
    void unregisterHotKey(HotKeyRegistration registration) override;

  private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        // The Num Lock bit the variants were grabbed with.
        std::uint16_t numLock = 0;
        std::uint32_t id = 0;
        // For telling auto-repeat apart: the key is held, or it was released at the time
        // of a following press (servers without detectable auto-repeat send both).
        bool down = false;
        std::uint32_t releasedAt = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool grabVariants(const Grab& grab);
    void ungrabVariants(const Grab& grab);

    Display* display_ = nullptr;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::function<void(std::uint32_t)> onPress_;
    bool filterInstalled_ = false;
    std::map<HotKeyRegistration, Grab> grabs_;
    HotKeyRegistration nextRegistration_ = 1;
};

} // namespace veltaro
