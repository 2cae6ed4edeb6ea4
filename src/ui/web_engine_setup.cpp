#include "ui/web_engine_setup.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <cstdlib>
#include <unistd.h>

// Qt's setter of the context that OpenGL contexts share resources through. The web engine
// uses it itself; QtGui exports it, without a public header.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace veltaro {

void prepareForWebEngine() {
    if (geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Widgets that compose through OpenGL share with the context only when this is set. Qt
// warns that it belongs before the application is made; the web engine's own late set-up
// sets it just so, and so does this, without the warning.
void shareOpenGLContexts() {
    previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("AA_ShareOpenGLContexts"))) {
                previousHandler(type, context, message);
            }
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previousHandler);
}

} // namespace

void createSharedOpenGLContext() {
    if (QOpenGLContext::globalShareContext()) {
        return;
    }
    shareOpenGLContexts();
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace veltaro
