/*
 * Takes the clipboard through a helper process and reads it back through wl-paste, with a computed
 * byte pattern so that large contents can be checked without storing them.
 */
#include "support/native_clipboard.h"

#include "support/wayland_paths.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace veltaro::test {

std::unique_ptr<ChildProcess> clipboardOwner(std::vector<std::string> typesAndData) {
    typesAndData.insert(typesAndData.begin(), waylandHelperPath("data_control_owner"));
    ChildProcess::Options options;
    options.captureOutput = true;
    auto owner = std::make_unique<ChildProcess>(typesAndData, options);
    // Silence for 10 seconds also differs from "ready", so it throws too.
    if (owner->readLine(std::chrono::seconds(10)) != "ready") {
        throw std::runtime_error("data_control_owner did not take the selection");
    }
    return owner;
}

Bytes patternBytes(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        // 31 * 256 is a multiple of 256, so i * 31 alone would repeat every 256 bytes. Adding i /
        // 251 breaks that: byte 0 is 0, but byte 256 is 1.
        data[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    }
    return data;
}

std::optional<Bytes> pasted(const std::string& type) {
    // wl-paste waits for ever on an empty clipboard.
    const std::string command = "timeout 5 wl-paste --no-newline --type '" + type + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    Bytes data;
    std::array<char, 65536> buffer;
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        data.insert(data.end(), buffer.begin(), buffer.begin() + count);
    }
    // timeout exits with a non-zero status when it has to stop wl-paste, so partial data is
    // dropped. An empty paste that succeeds gives empty Bytes, not none.
    return pclose(pipe) == 0 ? std::optional{data} : std::nullopt;
}

} // namespace veltaro::test
