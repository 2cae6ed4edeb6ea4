#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltaro {

// Buffered writing to a file descriptor that remembers its first failure: once a write has
// failed, nothing more is written and the caller can stop its work and report the error.
class OutputStream {
  public:
    explicit OutputStream(int fd) : fd_(fd) {}
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void write(std::string_view bytes);
    // Writes out what is buffered; false once any write has failed.
    bool flush();
    bool failed() const { return error_ != 0; }
    // The errno of the first failed write, 0 when none failed.
    int error() const { return error_; }

  private:
    int fd_;
    std::string buffer_;
    int error_ = 0;

    static constexpr std::size_t bufferSize = 64 * 1024;

    void writeOut(std::string_view bytes);
};

} // namespace veltaro
