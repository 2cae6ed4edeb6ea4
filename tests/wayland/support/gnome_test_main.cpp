// The main of every gnome_*_test.cpp of tests/wayland: one private mutter session for the
// whole program.

#include "support/gnome_session.h"
#include "support/session_main.h"

#include <memory>

int main(int argc, char** argv) {
    return veltaro::test::runTestsInSession(argc, argv, [] {
        return std::make_unique<veltaro::test::GnomeSession>(veltaro::test::GnomeSession::Options{});
    });
}
