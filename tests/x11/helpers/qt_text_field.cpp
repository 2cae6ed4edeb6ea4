// A focused line edit with part of its text selected, for the accessibility and copy tests.
// Usage: qt_text_field TEXT [START END] [--password]; without START and END all of TEXT is
// selected. Prints "ready" once the line edit has the focus and the selection.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool password = args.removeAll("--password") > 0;
    if (args.size() != 2 && args.size() != 4) {
        std::fputs("usage: qt_text_field TEXT [START END] [--password]\n", stderr);
        return 2;
    }
    QLineEdit edit(args[1]);
    if (password)
        edit.setEchoMode(QLineEdit::Password);
    edit.setGeometry(0, 0, 320, 40);
    edit.show();
    // Without a window manager nobody gives the window the focus: take it.
    edit.activateWindow();
    const int start = args.size() == 4 ? args[2].toInt() : 0;
    const int end = args.size() == 4 ? args[3].toInt() : int(args[1].size());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!edit.hasFocus() || QGuiApplication::focusWindow() == nullptr) {
            edit.activateWindow();
            return;
        }
        poll.stop();
        edit.setSelection(start, end - start);
        std::puts("ready");
        std::fflush(stdout);
    });
    poll.start(10);
    return app.exec();
}
