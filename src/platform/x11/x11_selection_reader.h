#pragma once

#include "platform/pasteboard.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace veltaro {

// Reads a selection (CLIPBOARD, PRIMARY) through a window of its own on a connection that
// the caller uses from one thread at a time. Every wait is bounded: an owner that does not
// answer, or stalls an incremental transfer, costs at most the deadline.
class SelectionReader {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    SelectionReader(Display* display, const char* selection);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    bool hasOwner();
    // The owner's targets, by name; none when the selection has no owner or no answer.
    std::optional<std::vector<std::string>> targets(Deadline deadline);
    // The data of one target, at most `limit` bytes (more fails the read).
    std::optional<Bytes> read(const std::string& target, Deadline deadline, std::size_t limit);

  private:
    struct Property;
    std::optional<Property> convert(unsigned long target, Deadline deadline);
    std::optional<Bytes> readIncremental(Deadline deadline, std::size_t limit);
    void discardEvents();

    Display* display_;
    unsigned long selection_;
    unsigned long window_;
    unsigned long property_;
};

} // namespace veltaro
