#pragma once

#include <sys/types.h>

namespace veltaro::bench {

// What a process and everything it started use right now, from /proc.
struct ProcessUsage {
    long residentKiB = 0; // the process and its descendants
    // Proportional and private dirty memory of the process alone, and the proportional
    // memory of its descendants (the web engine's processes): shared pages counted once.
    long ownProportionalKiB = 0;
    long ownPrivateDirtyKiB = 0;
    long childrenProportionalKiB = 0;
    int processes = 0;   // the process and its descendants
    int descriptors = 0; // open by the process itself
};

ProcessUsage processUsage(pid_t pid);

} // namespace veltaro::bench
