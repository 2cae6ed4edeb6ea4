// The main of every sway_*_test.cpp of tests/wayland: one private sway session for the whole
// program, with Veltaro's lookup command bound to Alt+Shift+Q as the README tells sway's
// users to bind it.

#include "support/e2e_paths.h"
#include "support/session_main.h"
#include "support/sway_session.h"

#include <memory>

int main(int argc, char** argv) {
    return veltaro::test::runTestsInSession(argc, argv, [] {
        veltaro::test::SwaySession::Options options;
        options.configuration = {"bindsym --no-repeat Mod1+Shift+q exec '" +
                                 veltaro::test::veltaroPath() + "' --look-up"};
        return std::make_unique<veltaro::test::SwaySession>(options);
    });
}
