/*
 * Provides the pieces of an isolated test session: a temporary directory tree, a session bus and
 * the AT-SPI bus. The session bus reports its address through an inherited pipe, so reading that
 * line also shows that it is up. The AT-SPI launcher is instead polled over that bus, which
 * therefore has to run first.
 */
#include "support/session_parts.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

constexpr auto startTimeout = 15s;

} // namespace

std::string makeSessionDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-test-XXXXXX");
    // mkdtemp() replaces the X's inside the string itself, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("TestSession: mkdtemp: " + std::string(std::strerror(errno)));
    }
    for (const char* sub : {"runtime", "config", "cache", "data"}) {
        std::filesystem::create_directory(std::filesystem::path(pattern) / sub);
    }
    // Sets the mode to 0700 whatever the umask left, the access expected of a runtime directory.
    std::filesystem::permissions(std::filesystem::path(pattern) / "runtime",
                                 std::filesystem::perms::owner_all);
    return pattern;
}

std::string startAndReadAddress(std::unique_ptr<ChildProcess>& child, std::vector<std::string> argv,
                                const std::string& what) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        throw std::runtime_error("TestSession: pipe: " + std::string(std::strerror(errno)));
    }
    // With descriptor 7, --print-address={fd} becomes --print-address=7; the child inherits it
    // under the same number.
    for (auto& arg : argv) {
        if (const auto at = arg.find("{fd}"); at != std::string::npos) {
            arg.replace(at, 4, std::to_string(channel[1]));
        }
    }
    ChildProcess::Options options;
    options.inheritedFd = channel[1];
    try {
        // The caller's pointer is set before the wait, so it still owns the process if no address
        // arrives.
        child = std::make_unique<ChildProcess>(argv, options);
    } catch (...) {
        close(channel[0]);
        close(channel[1]);
        throw;
    }
    // With the parent's write end closed, a child that dies early ends the read at once instead of
    // after 15 seconds.
    close(channel[1]);
    std::string pending;
    const auto line = readLineFrom(channel[0], pending, startTimeout);
    close(channel[0]);
    if (!line || line->empty()) {
        throw std::runtime_error("TestSession: " + what + " did not start");
    }
    return *line;
}

namespace {

// Waits until the AT-SPI launcher owns org.a11y.Bus and its bus answers GetAddress.
void waitForAtspiBus(const std::string& sessionAddress) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection may be closed here without affecting other users of the bus, but it
    // must be registered before it can send messages.
    DBusConnection* connection = dbus_connection_open_private(sessionAddress.c_str(), &error);
    if (connection == nullptr || !dbus_bus_register(connection, &error)) {
        dbus_error_free(&error);
        throw std::runtime_error("TestSession: cannot connect to the session bus");
    }
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        // Checking for an owner first keeps the method call from activating the service by itself.
        if (dbus_bus_name_has_owner(connection, "org.a11y.Bus", nullptr)) {
            DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                             "org.a11y.Bus", "GetAddress");
            DBusMessage* reply = dbus_connection_send_with_reply_and_block(
                connection, call, static_cast<int>(std::chrono::milliseconds(startTimeout).count()),
                nullptr);
            dbus_message_unref(call);
            // An error reply also comes back as null, so the loop asks again until the deadline.
            ready = reply != nullptr;
            if (reply != nullptr) {
                dbus_message_unref(reply);
            }
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    if (!ready) {
        throw std::runtime_error("TestSession: the AT-SPI bus did not start");
    }
}

} // namespace

// --nofork keeps the daemon as the direct child, so its process group can be stopped.
std::string startSessionBus(std::unique_ptr<ChildProcess>& child) {
    return startAndReadAddress(
        child, {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"},
        "dbus-daemon");
}

// The address serves only the check; the launcher finds the bus through the environment it
// inherits, which must be set by then.
std::unique_ptr<ChildProcess> startAtspiBus(const std::string& sessionAddress) {
    auto launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
    waitForAtspiBus(sessionAddress);
    return launcher;
}

} // namespace veltaro::test
