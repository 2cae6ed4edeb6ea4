// The main of every test program of tests/wayland: one private KWin Wayland session for the
// whole program (a session takes seconds to start, so its tests share it), torn down after
// the last test.

#include "support/qt_application.h"
#include "support/wayland_session.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::unique_ptr<veltaro::test::WaylandSession> session;
    try {
        session = std::make_unique<veltaro::test::WaylandSession>();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    veltaro::test::destroyQtApplication();
    return status;
}
