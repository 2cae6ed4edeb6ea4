#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace veltaro::test {

// The pieces that every private session of the tests is built from (the X11 one here, the
// Wayland one in tests/wayland/support).

// A fresh temporary directory with runtime/ (mode 700), config/, cache/ and data/ in it.
std::string makeSessionDirectory();

// Starts a program that reports its address on a descriptor we pass it ("{fd}" in argv),
// and reads that line; throws std::runtime_error naming `what` when none comes.
std::string startAndReadAddress(std::unique_ptr<ChildProcess>& child, std::vector<std::string> argv,
                                const std::string& what);

// A dbus-daemon for the session bus; gives its address.
std::string startSessionBus(std::unique_ptr<ChildProcess>& child);

// Starts the AT-SPI bus launcher on the session bus and waits until its bus answers.
std::unique_ptr<ChildProcess> startAtspiBus(const std::string& sessionAddress);

} // namespace veltaro::test
