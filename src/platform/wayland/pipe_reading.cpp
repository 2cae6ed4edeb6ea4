/*
 * Collects what arrives on a descriptor, waiting with poll before each read so that a silent
 * writer cannot hold the caller past the deadline.
 */
#include "platform/wayland/pipe_reading.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace veltaro {

std::optional<Bytes> readToEnd(int fd, Deadline deadline, std::size_t limit) {
    Bytes data;
    std::array<std::uint8_t, 64 * 1024> buffer;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, millisecondsUntil(deadline));
        if (ready == 0) {
            return std::nullopt;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        // poll also returns when the writers have closed the pipe; read then gives what is left,
        // and after that 0.
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return data;
        }
        // Tested before the bytes are added: exactly `limit` bytes still pass, one more fails.
        if (data.size() + static_cast<std::size_t>(count) > limit) {
            return std::nullopt;
        }
        data.insert(data.end(), buffer.begin(), buffer.begin() + count);
    }
}

} // namespace veltaro
