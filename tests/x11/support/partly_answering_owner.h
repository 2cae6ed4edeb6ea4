#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace veltaro::test {

// Another application that owns a selection, lists its targets and answers some of them,
// but never the others: an owner that hangs partway through a read of everything. It
// serves on a thread and an X connection of its own until it goes.
class PartlyAnsweringOwner {
  public:
    // `answered` maps a target to its data. Throws std::runtime_error when the display
    // cannot be opened or the selection cannot be taken.
    PartlyAnsweringOwner(const std::string& selection, std::map<std::string, std::string> answered,
                         std::vector<std::string> unanswered);
    PartlyAnsweringOwner(const PartlyAnsweringOwner&) = delete;
    PartlyAnsweringOwner& operator=(const PartlyAnsweringOwner&) = delete;
    ~PartlyAnsweringOwner();

  private:
    void serve();

    xcb_connection_t* connection_;
    std::map<std::string, std::string> answered_;
    std::vector<std::string> unanswered_;
    int stopPipe_[2] = {-1, -1};
    std::thread server_;
};

} // namespace veltaro::test
