/*
 * Starts a private sway and lets tests command it and find windows in it. The constructor builds
 * the session step by step, each step needing the environment that earlier ones set. Afterwards
 * swayCommand() and swayWindowOf() reach the same sway through swaymsg, which finds it by
 * SWAYSOCK. Teardown is left to processes_, which is already complete when the constructor's body
 * runs and so also cleans up when that body throws.
 */
#include "support/sway_session.h"

#include "support/session_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace veltaro::test {

namespace {

namespace fs = std::filesystem;

std::string writeConfiguration(const SwaySession::Options& options, const std::string& directory) {
    const fs::path file = fs::path(directory) / "sway.config";
    std::ofstream out(file);
    // By default the first line reads "output HEADLESS-1 resolution 1280x800". Xwayland is forced
    // to start at once, since otherwise it would wait for a first X11 client.
    out << "output HEADLESS-1 resolution " << options.width << 'x' << options.height << '\n'
        << "xwayland force\n";
    for (const auto& line : options.configuration) {
        out << line << '\n';
    }
    out << "exec " << writeReadyScript(directory) << '\n';
    return file.string();
}

std::vector<std::string> swayCommandLine(const std::string& configuration) {
    std::vector<std::string> argv{"sway", "--config", configuration};
    // unshare replaces itself with sway rather than forking, so compositorPid() is sway's own
    // process id in this case too.
    if (geteuid() == 0) {
        // sway stops when it could take root back: there it is an ordinary user.
        argv.insert(argv.begin(), {"unshare", "--user", "--map-user=65534", "--map-group=65534"});
    }
    return argv;
}

} // namespace

SwaySession::SwaySession(const Options& options) {
    const std::string& directory = processes_.directory;
    enterSessionEnvironment(directory, "sway");
    processes_.startBus();
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    // Set before sway starts: sway makes its IPC socket at this path when nothing is there yet,
    // and swaymsg later reads the same variable.
    setenv("SWAYSOCK", (runtime + "/sway-ipc.sock").c_str(), 1);
    ChildProcess::Options swayOptions;
    // No screen, input device or GPU is needed: the outputs are virtual and pixman renders in
    // software.
    swayOptions.environment = {
        {"WLR_BACKENDS", "headless"}, {"WLR_LIBINPUT_NO_DEVICES", "1"}, {"WLR_RENDERER", "pixman"}};
    processes_.compositor = std::make_unique<ChildProcess>(
        swayCommandLine(writeConfiguration(options, directory)), swayOptions);
    // Once this returns, sway has run its ready script, so its Wayland socket is there for the
    // search below.
    setenv("DISPLAY", waitForDisplay(directory, *processes_.compositor).c_str(), 1);
    // sway names its Wayland socket itself, the first free one of its runtime folder.
    for (const auto& entry : fs::directory_iterator(runtime)) {
        const std::string name = entry.path().filename().string();
        // A socket such as wayland-1 has a wayland-1.lock beside it, which is not a display.
        if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
            setenv("WAYLAND_DISPLAY", name.c_str(), 1);
        }
    }
    if (std::getenv("WAYLAND_DISPLAY") == nullptr) {
        throw std::runtime_error("SwaySession: sway made no Wayland socket");
    }
    publishDisplaysToBus();
    if (options.atspiBus) {
        processes_.startAccessibilityBus();
    }
}

SwaySession::~SwaySession() = default;

namespace {

std::string swaymsg(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"swaymsg", "--raw"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.captureOutput = true;
    ChildProcess process(argv, options);
    std::string output;
    // The lines are joined without their line breaks, which JSON does not need between its tokens.
    // The loop ends at the end of the output or after 5 seconds without a line.
    while (const auto line = process.readLine(std::chrono::seconds(5))) {
        output += *line;
    }
    // An exit that does not come in time has no status, which also differs from 0 and throws.
    if (process.waitForExit(std::chrono::seconds(5)) != 0) {
        throw std::runtime_error("swaymsg: " + output);
    }
    return output;
}

// Searches depth first, tiled children before floating ones, and gives the first match, so a
// process with several windows gets just one of them. Nodes without a pid, such as outputs and
// workspaces, read as 0 and match no real process.
std::optional<SwayWindow> windowIn(const QJsonObject& node, pid_t pid) {
    if (node.value("pid").toInteger() == pid) {
        const QJsonObject rect = node.value("rect").toObject();
        return SwayWindow{rect.value("x").toInt(), rect.value("y").toInt(),
                          rect.value("width").toInt(), rect.value("height").toInt(),
                          node.value("focused").toBool()};
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto child : node.value(children).toArray()) {
            if (auto found = windowIn(child.toObject(), pid)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace

void swayCommand(const std::string& command) {
    swaymsg({command});
}

std::optional<SwayWindow> swayWindowOf(pid_t pid) {
    // The tree is fetched anew on each call, so callers can poll for a window to appear or move.
    const auto tree = QJsonDocument::fromJson(QByteArray::fromStdString(swaymsg({"-t", "get_tree"})));
    return windowIn(tree.object(), pid);
}

} // namespace veltaro::test
