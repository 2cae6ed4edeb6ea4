/*
 * Starts a Python helper on GDK's Wayland backend and waits up to 20 seconds for its first line of
 * output, whatever it says; without one it throws, otherwise the caller owns the running process.
 */
#include "support/citation_window.h"

#include "support/e2e_paths.h"

#include <chrono>
#include <stdexcept>

namespace veltaro::test {

std::unique_ptr<ChildProcess> nativeCitationWindow(const std::string& text) {
    ChildProcess::Options native;
    native.environment = {{"GDK_BACKEND", "wayland"}};
    native.captureOutput = true;
    auto window = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", e2eSourcePath("helpers/citation_window.py"),
                                 text},
        native);
    if (!window->readLine(std::chrono::seconds(20))) {
        throw std::runtime_error("the citation window did not show");
    }
    return window;
}

} // namespace veltaro::test
