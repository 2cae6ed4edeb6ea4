#pragma once

#include "platform/common/deadline.h"
#include "platform/pasteboard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro {

enum class SelectionKind { clipboard, primary };

// The seat's clipboard and primary selection through the wlr data-control protocol, which
// needs neither a surface nor the keyboard focus. It runs on a Wayland connection and a
// thread of its own, so every call is safe on any thread and never waits for the main
// thread; what it sets is served by that thread for as long as this object lives. Every
// wait is bounded by the caller's deadline.
class DataControlDevice {
  public:
    // None without a Wayland compositor, or when it offers no data control.
    static std::unique_ptr<DataControlDevice> connect();
    ~DataControlDevice();
    DataControlDevice(const DataControlDevice&) = delete;
    DataControlDevice& operator=(const DataControlDevice&) = delete;

    // Whether the primary selection can be read and set (version 2 of the protocol).
    bool offersPrimary() const;

    struct Contents {
        // Counts the selection's changes, by any client, this one included.
        std::int64_t change = 0;
        // The types its offer gives; none when the selection is empty.
        std::optional<std::vector<std::string>> types;
    };
    // The selection after a round trip, so that every change the compositor made before the
    // call is seen. None when the compositor does not answer in time.
    std::optional<Contents> contents(SelectionKind kind, Deadline deadline);

    // The data of one type of the selection as it was at `change`; none when it has changed
    // since, or its owner did not write the whole of it, within the limit, in time.
    std::optional<Bytes> read(SelectionKind kind, std::int64_t change, const std::string& type,
                              Deadline deadline, std::size_t limit);

    // Makes this object the selection's owner, serving the entries that have data, or
    // clears the selection when there are none; true once the compositor has taken it.
    bool set(SelectionKind kind, const std::optional<std::vector<PasteboardEntry>>& entries,
             Deadline deadline);

    // Called on the connection's thread after each change of a selection.
    void setChangeListener(std::function<void(SelectionKind)> listener);

    struct Connection;
    explicit DataControlDevice(std::unique_ptr<Connection> connection);

  private:
    std::unique_ptr<Connection> connection_;
};

} // namespace veltaro
