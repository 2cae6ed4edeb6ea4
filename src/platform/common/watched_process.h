#pragma once

#include <functional>
#include <string>
#include <vector>

namespace veltaro {

// Starts a program with the arguments as they are (no shell), detached like a program the
// desktop starts: a session of its own, standard input from /dev/null, default signal
// handling. Unlike a detached start it is watched: when it ends with a non-zero status or
// by a signal, `failed` runs on the main thread. It is neither waited for nor stopped, also
// when Veltaro quits. False when it could not be started. Main thread, with a running
// QCoreApplication.
bool startWatchedProcess(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void()> failed);

} // namespace veltaro
