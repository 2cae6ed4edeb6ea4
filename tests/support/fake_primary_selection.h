#pragma once

#include "platform/pasteboard.h"

namespace veltaro {

class FakePrimarySelection : public PrimarySelection {
  public:
    std::optional<Pid> ownerProcessID() override { return owner; }
    bool selectionInProgress() override { return inProgress; }
    std::optional<std::string> text() override {
        ++textReads;
        return selected;
    }

    std::optional<Pid> owner;
    bool inProgress = false;
    std::optional<std::string> selected;
    int textReads = 0;
};

} // namespace veltaro
