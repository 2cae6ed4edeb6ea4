#include "support/gnome_session.h"

#include "platform/common/dbus_calls.h"
#include "support/session_environment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What mutter's log says once it serves: its Wayland socket and Xwayland's display.
struct Displays {
    std::string wayland;
    std::string x11;
};

std::optional<Displays> displaysIn(const fs::path& log) {
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch wayland;
    std::smatch x11;
    if (std::regex_search(text, wayland, std::regex("Using Wayland display name '([^']+)'")) &&
        std::regex_search(text, x11, std::regex("Using public X11 display (:[0-9]+)"))) {
        return Displays{wayland[1], x11[1]};
    }
    return std::nullopt;
}

Displays waitForDisplays(const fs::path& log, ChildProcess& mutter) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto displays = displaysIn(log)) {
            return *displays;
        }
        if (!mutter.running()) {
            throw std::runtime_error("GnomeSession: mutter ended while starting");
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("GnomeSession: mutter did not start");
}

// mutter lets only clients with the cookie of its Xauthority file onto Xwayland.
std::string xauthorityIn(const fs::path& runtime) {
    for (const auto& entry : fs::directory_iterator(runtime)) {
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
            return entry.path().string();
        }
    }
    throw std::runtime_error("GnomeSession: mutter wrote no Xauthority file");
}

// mutter takes its bus names (its remote desktop among them) a moment after it serves.
void waitForRemoteDesktop(ChildProcess& mutter) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    auto bus = connectToSessionBus(deadline);
    while (bus && std::chrono::steady_clock::now() < deadline && mutter.running()) {
        if (callMethod(bus.value().get(), G_DBUS_CALL_FLAGS_NONE, "org.freedesktop.DBus",
                       "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                       g_variant_new("(s)", "org.gnome.Mutter.RemoteDesktop"), "(s)", deadline)) {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("GnomeSession: mutter's remote desktop did not start");
}

} // namespace

GnomeSession::GnomeSession(const Options& options) {
    const fs::path directory(processes_.directory);
    enterSessionEnvironment(processes_.directory, "GNOME");
    // GNOME 43's portal offers no global shortcuts; another desktop's portal installed here
    // (KDE's) would, as the portal service's fallback, and fail: the portal service of this
    // session finds none.
    fs::create_directories(directory / "portals");
    setenv("XDG_DESKTOP_PORTAL_DIR", (directory / "portals").c_str(), 1);
    processes_.startBus();

    // mutter logs to standard error, which goes to a file that is never full.
    const fs::path log = directory / "mutter.log";
    processes_.compositor = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/bin/sh", "-c", "exec mutter --headless --wayland --virtual-monitor \"$0\" > \"$1\" 2>&1",
        std::to_string(options.width) + "x" + std::to_string(options.height), log.string()});
    const Displays displays = waitForDisplays(log, *processes_.compositor);
    setenv("WAYLAND_DISPLAY", displays.wayland.c_str(), 1);
    setenv("DISPLAY", displays.x11.c_str(), 1);
    setenv("XAUTHORITY", xauthorityIn(directory / "runtime").c_str(), 1);
    waitForRemoteDesktop(*processes_.compositor);
    publishDisplaysToBus();
    if (options.atspiBus) {
        processes_.startAccessibilityBus();
    }
}

GnomeSession::~GnomeSession() = default;

} // namespace veltaro::test
