// The main of every sway_*_test.cpp of tests/wayland: one private sway session for the whole
// program, with Veltaro's lookup command bound to Alt+Shift+Q as the README tells sway's
// users to bind it, torn down after the last test.

#include "support/e2e_paths.h"
#include "support/qt_application.h"
#include "support/sway_session.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::unique_ptr<veltaro::test::SwaySession> session;
    try {
        veltaro::test::SwaySession::Options options;
        options.configuration = {"bindsym --no-repeat Mod1+Shift+q exec '" + veltaro::test::veltaroPath() +
                                 "' --look-up"};
        session = std::make_unique<veltaro::test::SwaySession>(options);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    veltaro::test::destroyQtApplication();
    return status;
}
