/*
 * Runs the Python helper as a child process and talks to it through its captured output alone: the
 * first line gives the port, and later lines are taken as requested paths.
 */
#include "support/site_server.h"

#include "support/e2e_paths.h"

#include <algorithm>
#include <stdexcept>

namespace veltaro::test {

namespace {

using namespace std::chrono_literals;

ChildProcess::Options capturing() {
    ChildProcess::Options options;
    options.captureOutput = true;
    return options;
}

} // namespace

SiteServer::SiteServer()
    : process_({"/usr/bin/python3", e2eSourcePath("helpers/site_server.py")}, capturing()) {
    const auto line = process_.readLine(15s);
    if (!line || line->rfind("port ", 0) != 0) {
        throw std::runtime_error("SiteServer: the server did not start");
    }
    base_ = "http://127.0.0.1:" + line->substr(5);
}

bool SiteServer::requested(const std::string& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Paths read while waiting for another one stay in paths_, so a later question about them is
    // answered at once, even with a zero timeout.
    while (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) {
            return false;
        }
        if (auto line = process_.readLine(left)) {
            paths_.push_back(*line);
        }
    }
    return true;
}

} // namespace veltaro::test
