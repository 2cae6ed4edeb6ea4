/*
 * Drives a read loop through callbacks, reusing one stack buffer, so a piece's view holds its
 * bytes only until the next read.
 */
#include "piece_reader.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace veltaro {

namespace {

constexpr std::size_t pieceSize = 64 * 1024;

} // namespace

bool readPieces(int fd, const std::function<bool()>& beforeRead,
                const std::function<bool(std::string_view piece)>& piece,
                const std::function<void()>& atEnd) {
    std::array<char, pieceSize> buffer;
    while (beforeRead()) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            // An interrupted read is tried again, but beforeRead() is asked first and can stop it.
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            atEnd();
            return true;
        }
        if (!piece(std::string_view{buffer.data(), static_cast<std::size_t>(count)})) {
            // Stopping early also returns true, but without atEnd().
            return true;
        }
    }
    return true;
}

} // namespace veltaro
