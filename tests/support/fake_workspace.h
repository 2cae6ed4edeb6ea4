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
    int terminated = 0;

    std::optional<Pid> frontmostProcessID() override { return frontmost; }
    std::optional<WindowClass> frontmostWindowClass() override { return windowClass; }
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return openable.count(url) > 0;
    }
    void terminate() override { ++terminated; }
};

} // namespace veltaro::testing
