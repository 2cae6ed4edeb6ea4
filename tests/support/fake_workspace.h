#pragma once

#include "platform/workspace.h"

#include <set>
#include <vector>

namespace veltaro::testing {

class FakeWorkspace : public Workspace {
  public:
    std::optional<Pid> frontmost = 4242;
    std::optional<WindowClass> windowClass;
    std::set<std::string> openable;
    std::vector<std::string> opened; // every address asked for, opened or not
    // The late failure of each address that was handed on, in order: a test runs one to
    // play a handler that fails after it started.
    std::vector<std::function<void()>> lateFailures;
    int terminated = 0;

    std::optional<Pid> frontmostProcessID() override { return frontmost; }
    std::optional<WindowClass> frontmostWindowClass() override { return windowClass; }
    bool openURL(const std::string& url, std::function<void()> failedLater) override {
        opened.push_back(url);
        if (openable.count(url) == 0) {
            return false;
        }
        lateFailures.push_back(std::move(failedLater));
        return true;
    }
    void terminate() override { ++terminated; }
};

} // namespace veltaro::testing
