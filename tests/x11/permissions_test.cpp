#include "platform/x11/x11_permissions.h"
#include "session.h"
#include "temporary_folder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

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
    // The bus launcher must touch neither the user's display, runtime folder nor settings.
    test::TemporaryFolder runtime;
    unsetenv("DISPLAY");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    test::SessionBus bus;
    int argc = 1;
    char name[] = "permissions_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    X11Permissions permissions;
    ASSERT_EQ(atSpiEnabled(), false);
    permissions.requestAccessibilityWithPrompt();
    EXPECT_TRUE(test::eventually([] { return atSpiEnabled() == true; }));
    EXPECT_TRUE(permissions.accessibilityTrusted());
    EXPECT_TRUE(permissions.screenCaptureAllowed());
}

} // namespace
} // namespace veltaro
