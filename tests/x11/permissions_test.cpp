/*
 * Checks that asking for accessibility switches the desktop's AT-SPI status on, by reading the
 * IsEnabled property over the session bus before and after the request.
 */
#include "platform/x11/x11_permissions.h"
#include "support/qt_application.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

// Gives no value when the call fails or the reply is empty, so a missing bus matches neither false
// nor true in the comparisons below.
std::optional<bool> atSpiEnabled() {
    auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                               "org.freedesktop.DBus.Properties", "Get");
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

TEST(X11Permissions, TheAccessibilityPromptSwitchesTheAtSpiBusOn) {
    test::qtApplication();
    X11Permissions permissions;
    // The session must start with the status off, or the later wait would prove nothing.
    ASSERT_EQ(atSpiEnabled(), false);
    permissions.requestAccessibilityWithPrompt();
    EXPECT_TRUE(test::waitUntil([] { return atSpiEnabled() == true; }));
    EXPECT_TRUE(permissions.accessibilityTrusted());
    EXPECT_TRUE(permissions.screenCaptureAllowed());
}

} // namespace
} // namespace veltaro
