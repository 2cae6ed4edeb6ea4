#include "ui/web_engine_setup.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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

bool createSharedOpenGLContext() {
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext()) {
        return shared->isValid();
    }
    shareOpenGLContexts();
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
    return context->isValid();
}

void prepareOpenGL(QWidget& window) {
    if (!createSharedOpenGLContext()) {
        return;
    }
    const QWindow* handle = window.windowHandle();
    if (handle ? handle->surfaceType() != QSurface::RasterSurface
               : window.findChild<QOpenGLWidget*>() != nullptr) {
        return;
    }
    const bool shown = window.isVisible();
    const bool active = window.isActiveWindow();
    if (shown) {
        window.hide();
    }
    // An empty OpenGL child turns the window to OpenGL composition; Qt makes its native
    // window anew, unmapped.
    auto* openGL = new QOpenGLWidget(&window);
    openGL->setFixedSize(0, 0);
    if (!shown) {
        return;
    }
    QTimer::singleShot(0, &window, [target = QPointer<QWidget>(&window), active] {
        if (!target->isVisible()) {
            target->show();
        }
        if (active) {
            target->activateWindow();
        }
    });
}

} // namespace veltaro
