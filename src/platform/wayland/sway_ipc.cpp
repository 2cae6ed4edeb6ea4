/*
 * Frames messages on a Unix stream socket, where a single transfer may carry only part of one.
 * Sending and reading therefore loop, waiting in await() before each transfer, until all bytes
 * have passed or the deadline does. receive() reads the fixed header, then as much payload as it
 * announces, and call() pairs a request with the next message of its type. Failures come back as
 * false or none.
 */
#include "platform/wayland/sway_ipc.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace veltaro {

namespace {

constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 bytes of magic and two 4-byte numbers: 14 bytes.
constexpr std::size_t headerSize = sizeof(magic) + 2 * sizeof(std::uint32_t);
// A tree of many windows is some hundred kilobytes; more is no answer of sway's.
constexpr std::uint32_t payloadLimit = 64u << 20;

// Waits until the descriptor can be read or written; false past the deadline or on a hang-up
// with nothing left to read.
bool await(int fd, short events, std::optional<Deadline> deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, deadline ? millisecondsUntil(*deadline) : -1);
        if (ready > 0) {
            return (entry.revents & events) != 0;
        }
        // A signal only interrupts the wait; the next round computes the time left anew.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

} // namespace

std::optional<SwayIpc> SwayIpc::connect(const std::string& path) {
    sockaddr_un address{};
    // Leaves room for the terminating NUL, which the zeroed address already holds.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return std::nullopt;
    }
    return SwayIpc(std::move(fd));
}

bool SwayIpc::send(std::uint32_t type, const QByteArray& payload, Deadline deadline) {
    QByteArray message(magic, sizeof(magic));
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof(length));
    message.append(reinterpret_cast<const char*>(&type), sizeof(type));
    message.append(payload);
    qsizetype sent = 0;
    while (sent < message.size()) {
        if (!await(fd_.get(), POLLOUT, deadline)) {
            return false;
        }
        const ssize_t n = ::send(fd_.get(), message.constData() + sent,
                                 static_cast<std::size_t>(message.size() - sent), MSG_NOSIGNAL);
        // MSG_NOSIGNAL turns a connection closed by the peer into an error here, where SIGPIPE
        // could end the process.
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        sent += n > 0 ? n : 0;
    }
    return true;
}

// A 14-byte header arriving as 10 and 4 bytes takes two rounds, both under the same deadline.
bool SwayIpc::readExactly(char* data, std::size_t size, std::optional<Deadline> deadline) {
    std::size_t got = 0;
    while (got < size) {
        if (!await(fd_.get(), POLLIN, deadline)) {
            return false;
        }
        const ssize_t n = ::recv(fd_.get(), data + got, size - got, 0);
        // Zero bytes mean that the peer closed the stream.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            return false;
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

std::optional<SwayIpc::Message> SwayIpc::receive(std::optional<Deadline> deadline) {
    char header[headerSize];
    if (!readExactly(header, sizeof(header), deadline) ||
        std::memcmp(header, magic, sizeof(magic)) != 0) {
        return std::nullopt;
    }
    std::uint32_t length = 0;
    Message message;
    // Copied because offsets 6 and 10 in a char buffer need not be aligned for 32-bit reads.
    std::memcpy(&length, header + sizeof(magic), sizeof(length));
    std::memcpy(&message.type, header + sizeof(magic) + sizeof(length), sizeof(message.type));
    // Checked before the resize, so a bad length cannot ask for up to 4 GiB.
    if (length > payloadLimit) {
        return std::nullopt;
    }
    message.payload.resize(static_cast<qsizetype>(length));
    if (!readExactly(message.payload.data(), length, deadline)) {
        return std::nullopt;
    }
    return message;
}

std::optional<QByteArray> SwayIpc::call(std::uint32_t type, const QByteArray& payload,
                                        Deadline deadline) {
    if (!send(type, payload, deadline)) {
        return std::nullopt;
    }
    for (;;) {
        auto message = receive(deadline);
        if (!message) {
            return std::nullopt;
        }
        // Events have the high bit set, so they cannot equal a request's type.
        if (message->type == type) {
            return std::move(message->payload);
        }
    }
}

// Leaves the descriptor open, so a thread still waiting on it keeps a valid one and wakes to the
// end of the stream.
void SwayIpc::shutdown() {
    ::shutdown(fd_.get(), SHUT_RDWR);
}

} // namespace veltaro
