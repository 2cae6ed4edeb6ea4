// A line edit with part of its text selected, for the accessibility tests.
// Usage: qt_text_field TEXT START END [--password]
// Prints "ready" once the line edit has the focus and the selection.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: qt_text_field TEXT START END [--password]\n", stderr);
        return 2;
    }
    QLineEdit edit(args[1]);
    if (args.mid(4).contains("--password"))
        edit.setEchoMode(QLineEdit::Password);
    edit.move(0, 0);
    edit.resize(320, 40);
    edit.show();
    // Without a window manager nobody gives the window the focus: take it.
    edit.activateWindow();
    const int start = args[2].toInt();
    const int end = args[3].toInt();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!edit.hasFocus())
            return;
        poll.stop();
        edit.setSelection(start, end - start);
        std::puts("ready");
        std::fflush(stdout);
    });
    poll.start(10);
    return app.exec();
}
