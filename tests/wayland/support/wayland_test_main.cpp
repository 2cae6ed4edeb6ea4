// The main of every tests/wayland program but sway's and GNOME's: one private KWin Wayland
// session for the whole program.

#include "support/session_main.h"
#include "support/wayland_session.h"

#include <memory>

int main(int argc, char** argv) {
    return veltaro::test::runTestsInSession(
        argc, argv, [] { return std::make_unique<veltaro::test::WaylandSession>(); });
}
