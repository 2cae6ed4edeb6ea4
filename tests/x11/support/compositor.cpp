/*
 * Starts picom and polls the X server until the compositing selection of screen 0 has an owner.
 * Each poll uses a short-lived connection of its own. If the wait fails, the throw destroys the
 * process object and so stops picom.
 */
#include "support/compositor.h"

#include "support/qt_application.h"

#include <cstdlib>
#include <stdexcept>
#include <xcb/xcb.h>

namespace veltaro::test {

namespace {

bool compositorRunning() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // The length sent leaves out the terminating null: 13 of the array's 14 bytes.
    const char name[] = "_NET_WM_CM_S0";
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    auto* owner = atom ? xcb_get_selection_owner_reply(
                             connection, xcb_get_selection_owner(connection, atom->atom), nullptr)
                       : nullptr;
    // Without a connection both replies are null, which counts as not running.
    const bool running = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    xcb_disconnect(connection);
    return running;
}

} // namespace

std::unique_ptr<ChildProcess> startCompositor() {
    auto picom = std::make_unique<ChildProcess>(
        std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"});
    if (!waitUntil(compositorRunning, std::chrono::seconds(10))) {
        throw std::runtime_error("picom did not start compositing");
    }
    return picom;
}

} // namespace veltaro::test
