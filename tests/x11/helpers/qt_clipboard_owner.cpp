// A Qt application that puts a user's clipboard in place: plain text, HTML and the bytes of
// an image, given as `qt_clipboard_owner TEXT HTML IMAGE-FILE`. Prints "ready" once it
// owns the clipboard, then keeps serving it.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        return 2;
    }
    QFile image(QString::fromLocal8Bit(argv[3]));
    if (!image.open(QIODevice::ReadOnly)) {
        return 2;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(argv[1]));
    data->setHtml(QString::fromUtf8(argv[2]));
    data->setData("image/png", image.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
    QTimer::singleShot(0, [] {
        if (QGuiApplication::clipboard()->ownsClipboard()) {
            std::puts("ready");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
