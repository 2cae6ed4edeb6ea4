#pragma once

#include <sys/types.h>

namespace veltaro::bench {

// What a process and everything it started use right now, from /proc.
struct ProcessUsage {
    long residentKiB = 0; // the process and its descendants
    int processes = 0;    // the process and its descendants
    int descriptors = 0;  // open by the process itself
};

ProcessUsage processUsage(pid_t pid);

} // namespace veltaro::bench
