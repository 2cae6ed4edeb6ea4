#include "ui/web_engine_setup.h"

#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

namespace veltaro {

void prepareForWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }
}

} // namespace veltaro
