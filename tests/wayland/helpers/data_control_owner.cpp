// Another application's clipboard: takes the Wayland clipboard (or, with --primary, the
// primary selection) through data control and serves it until the selection is taken
// away or the process is stopped.
//   data_control_owner [--primary] TYPE DATA [TYPE DATA ...]
// DATA is the text itself, or @hang or @bytes:N.
// @hang never writes the type (nor closes the pipe); @bytes:N writes N bytes of a pattern.
// Prints "ready" once the compositor has the selection.

#include "wlr_data_control_unstable_v1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace {

// Data by type, filled by main before it connects and read by onSend. The Wayland callbacks get no
// user data here, so they share their state with main through these globals; it all runs on one
// thread, inside roundtrip and dispatch, and needs no lock.
std::map<std::string, std::string> served;
// An open descriptor gives the reader neither data nor an end of file, which is what makes it
// wait. They are released when the process exits.
std::vector<int> hanging; // pipes kept open, never written
wl_seat* seat = nullptr;
zwlr_data_control_manager_v1* manager = nullptr;
bool cancelled = false;

void onGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        // Binding a higher version than the compositor announces is a protocol error, and the
        // primary selection came with version 2: an announced 1 is bound as 1, an announced 3 as
        // 2.
        manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, version < 2 ? version : 2));
    }
}

// libwayland aborts when an event arrives whose listener entry is null, so even ignored events
// need a function.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

// Called for each paste, with a pipe that this process now owns. Closing it tells the reader that
// the data is complete, so empty data is just a close. A type that is not in `served` is left
// hanging like @hang. The write happens inside dispatch, so readers are served one after another.
void onSend(void*, zwlr_data_control_source_v1*, const char* type, std::int32_t fd) {
    const auto entry = served.find(type);
    if (entry == served.end() || entry->second == "@hang") {
        hanging.push_back(fd);
        return;
    }
    const std::string& data = entry->second;
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written <= 0) {
            break;
        }
        // write may take only part of the data when the pipe is full; the next turn continues from
        // `done`.
        done += static_cast<std::size_t>(written);
    }
    close(fd);
}

void onCancelled(void*, zwlr_data_control_source_v1*) {
    cancelled = true;
}

// Each announced offer creates an object on the client's side. This program never reads a
// clipboard, so it gives the object up at once.
void ignoreOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    zwlr_data_control_offer_v1_destroy(offer);
}
void ignoreSelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
void ignoreFinished(void*, zwlr_data_control_device_v1*) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};
const zwlr_data_control_source_v1_listener sourceListener = {onSend, onCancelled};
// The order is the protocol's: data_offer, selection, finished, primary_selection. Both selection
// events have the same signature and share a handler.
const zwlr_data_control_device_v1_listener deviceListener = {ignoreOffer, ignoreSelection,
                                                             ignoreFinished, ignoreSelection};

std::string pattern(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The second term shifts the sequence every 251 bytes; i * 31 alone would repeat every
        // 256. Byte 0 is 0 but byte 256 is 7936 + 1, which truncates to 1, so a lost or repeated
        // block shows up in a comparison.
        data[i] = static_cast<char>(i * 31 + i / 251);
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    bool primary = false;
    std::vector<std::string> types;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--primary") == 0) {
        primary = true;
        first = 2;
    }
    if ((argc - first) % 2 != 0) {
        std::fputs("usage: data_control_owner [--primary] TYPE DATA [TYPE DATA ...]\n", stderr);
        return 64;
    }
    for (int i = first; i < argc; i += 2) {
        std::string data = argv[i + 1];
        if (data.rfind("@bytes:", 0) == 0) {
            // Skips the seven characters of "@bytes:", so "@bytes:700000" becomes 700000 bytes.
            // "@hang" is stored as it is and recognised in onSend.
            data = pattern(std::strtoul(data.c_str() + 7, nullptr, 10));
        }
        served[argv[i]] = data;
        // The map sorts its keys, so this list keeps the command line's order for the offers.
        types.push_back(argv[i]);
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // Globals are announced as events; once the roundtrip returns, onGlobal has seen those the
    // compositor had, and a null pointer below means that one is absent.
    wl_display_roundtrip(display);
    if (seat == nullptr || manager == nullptr) {
        std::fputs("data_control_owner: no data control\n", stderr);
        return 2;
    }
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(manager, seat);
    zwlr_data_control_device_v1_add_listener(device, &deviceListener, nullptr);
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, nullptr);
    // All types must be offered before the source becomes a selection: the protocol treats a later
    // offer as an error.
    for (const std::string& type : types) {
        zwlr_data_control_source_v1_offer(source, type.c_str());
    }
    if (primary) {
        zwlr_data_control_device_v1_set_primary_selection(device, source);
    } else {
        zwlr_data_control_device_v1_set_selection(device, source);
    }
    // Sends the requests and waits until the compositor has handled them, so that whoever reads
    // "ready" can paste at once.
    wl_display_roundtrip(display);
    std::puts("ready");
    // Output to a pipe is buffered in full, and without the flush the line would stay here while
    // the loop below blocks.
    std::fflush(stdout);
    // Dispatch blocks until events come and runs onSend and onCancelled. The loop ends when
    // another client takes the selection or the connection fails.
    while (!cancelled && wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
