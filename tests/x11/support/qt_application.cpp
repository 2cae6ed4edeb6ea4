#include "support/qt_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <memory>
#include <thread>

namespace veltaro::test {

namespace {

std::unique_ptr<QApplication>& application() {
    static std::unique_ptr<QApplication> instance;
    return instance;
}

} // namespace

QApplication& qtApplication() {
    auto& instance = application();
    if (!instance) {
        static int argc = 1;
        static char name[] = "veltaro-x11-test";
        static char* argv[] = {name, nullptr};
        instance = std::make_unique<QApplication>(argc, argv);
    }
    return *instance;
}

void destroyQtApplication() {
    application().reset();
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace veltaro::test
