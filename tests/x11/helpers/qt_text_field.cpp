// A Qt application with a focused line edit holding argv[1], all of it selected. Prints
// "ready" once the field has the keyboard focus.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit field(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    field.setGeometry(0, 0, 300, 40);
    field.show();
    field.activateWindow();
    field.setFocus();
    field.selectAll();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (field.hasFocus() && QGuiApplication::focusWindow() != nullptr) {
            std::puts("ready");
            std::fflush(stdout);
            poll.stop();
        } else {
            field.activateWindow();
        }
    });
    poll.start(20);
    return app.exec();
}
