#include "support/qt_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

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

void syncWithQtConnection() {
    auto* x11 = qtApplication().nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The loop sleeps until an event comes, so an X reply or a socket is handled at once;
    // the tick wakes it for conditions that change without an event of this thread.
    std::unique_ptr<QTimer> tick;
    if (QCoreApplication::instance() != nullptr) {
        tick = std::make_unique<QTimer>();
        tick->start(std::chrono::milliseconds(2));
    }
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        if (tick) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

} // namespace veltaro::test
