#pragma once

#include "support/child_process.h"

#include <chrono>
#include <string>
#include <vector>

namespace veltaro::test {

// A loopback HTTP server standing in for the Quran and hadith sites: it answers every path
// with a page titled by that path and remembers which paths were asked for.
class SiteServer {
  public:
    // Throws std::runtime_error when the server does not start.
    SiteServer();

    // "http://127.0.0.1:PORT"
    const std::string& base() const { return base_; }
    // Whether a request for the path came (or comes within the timeout).
    bool requested(const std::string& path,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

  private:
    ChildProcess process_;
    std::string base_;
    std::vector<std::string> paths_;
};

} // namespace veltaro::test
