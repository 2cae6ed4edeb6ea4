// The main of every test program of this folder: a private X server, D-Bus session and
// AT-SPI bus for the whole program, torn down after the last test.

#include "support/qt_application.h"
#include "support/test_session.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // CTest lists the tests at build time: no desktop for that.
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::unique_ptr<veltaro::test::TestSession> session;
    try {
        session = std::make_unique<veltaro::test::TestSession>();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    veltaro::test::destroyQtApplication();
    return status;
}
