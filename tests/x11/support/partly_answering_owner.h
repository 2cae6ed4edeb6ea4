#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace veltaro::test {

// Another application that owns a selection, lists its targets and answers some of them,
// but never the others: an owner that hangs partway through a read of everything. A target
// it does not list it refuses. It serves on a thread and an X connection of its own until it
// goes.
class PartlyAnsweringOwner {
  public:
    // `answered` maps a target to its data; `afterTargets` runs on the owner's thread each time
    // it has answered a request for TARGETS (another client may take the selection then).
    // Throws std::runtime_error when the display cannot be opened or the selection cannot be
    // taken.
    PartlyAnsweringOwner(const std::string& selection, std::map<std::string, std::string> answered,
                         std::vector<std::string> unanswered,
                         std::function<void()> afterTargets = {});
    PartlyAnsweringOwner(const PartlyAnsweringOwner&) = delete;
    PartlyAnsweringOwner& operator=(const PartlyAnsweringOwner&) = delete;
    ~PartlyAnsweringOwner();

  private:
    void serve();

    xcb_connection_t* connection_;
    std::map<std::string, std::string> answered_;
    std::vector<std::string> unanswered_;
    std::function<void()> afterTargets_;
    int stopPipe_[2] = {-1, -1};
    std::thread server_;
};

} // namespace veltaro::test
