#include "ui/web_engine_setup.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // No window system is needed: the views render offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    veltaro::prepareForWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
