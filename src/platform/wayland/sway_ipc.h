#pragma once

#include "platform/common/deadline.h"
#include "platform/wayland/unique_fd.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>

namespace veltaro {

// One connection to sway's IPC socket (the path in SWAYSOCK). Each message is the magic
// "i3-ipc", the payload's length and the message's type (32 bits each, in the machine's
// order), then the payload, JSON. Events, once subscribed to, come on the same connection
// with the type's high bit set. One thread at a time.
class SwayIpc {
  public:
    enum Type : std::uint32_t {
        runCommand = 0,
        subscribe = 2,
        getTree = 4,
        workspaceEvent = 0x80000000,
        windowEvent = 0x80000003,
    };

    struct Message {
        std::uint32_t type = 0;
        QByteArray payload;
    };

    // None when nothing answers there.
    static std::optional<SwayIpc> connect(const std::string& path);

    bool send(std::uint32_t type, const QByteArray& payload, Deadline deadline);
    // The next message; none when the connection ends, fails or (with a deadline) is silent
    // past it.
    std::optional<Message> receive(std::optional<Deadline> deadline);
    // Sends and gives the reply, skipping events that come before it.
    std::optional<QByteArray> call(std::uint32_t type, const QByteArray& payload,
                                   Deadline deadline);
    // Ends the connection; a receive() waiting in another thread returns at once.
    void shutdown();

  private:
    explicit SwayIpc(UniqueFd fd) : fd_(std::move(fd)) {}
    bool readExactly(char* data, std::size_t size, std::optional<Deadline> deadline);

    UniqueFd fd_;
};

} // namespace veltaro
