#include "platform/common/accessibility_switch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace veltaro {

void switchAccessibilityOn() {
    auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                               "org.freedesktop.DBus.Properties", "Set");
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
         << QVariant::fromValue(QDBusVariant(true));
    // The answer is not used, and a bus being started must not hold up the main thread.
    QDBusConnection::sessionBus().send(call);
}

} // namespace veltaro
