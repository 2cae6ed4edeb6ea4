#include "platform/common/qt_executor.h"

#include <QCoreApplication>

namespace veltaro {

QtExecutor::QtExecutor(int threads) {
    pool_.setMaxThreadCount(threads);
}

QtExecutor::~QtExecutor() {
    pool_.waitForDone();
}

void QtExecutor::postToMain(std::function<void()> work) {
    // The application object lives on the main thread, so a queued call runs there.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void QtExecutor::runInBackground(std::function<void()> work) {
    pool_.start(std::move(work));
}

} // namespace veltaro
