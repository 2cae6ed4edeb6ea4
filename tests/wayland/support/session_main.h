#pragma once

#include "support/qt_application.h"

#include <gtest/gtest.h>
#include <iostream>

namespace veltaro::test {

// The body of each session main: the program's tests in one private session that `start`
// makes (a session takes seconds to start, so a program's tests share it), torn down after
// the last test, after the Qt application they may have made.
template <class Start> int runTestsInSession(int argc, char** argv, Start start) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    decltype(start()) session;
    try {
        session = start();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    destroyQtApplication();
    return status;
}

} // namespace veltaro::test
