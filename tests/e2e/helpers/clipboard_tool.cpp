// The user's clipboard in the end-to-end tests.
// Usage: clipboard_tool own TEXT  holds the CLIPBOARD with TEXT and a small PNG image
//                                 until stopped; prints "ready" once it owns it.
//        clipboard_tool show      prints "image " and the SHA-1 of the image/png data (or
//                                 "image none"), then the plain text and a line feed.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

namespace {

QByteArray pngImage() {
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 32, y * 32, 128));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

int own(QApplication& app, const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("image/png"), pngImage());
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setMimeData(mime, QClipboard::Clipboard);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!clipboard->ownsClipboard())
            return;
        poll.stop();
        std::puts("ready");
        std::fflush(stdout);
    });
    poll.start(5);
    return app.exec();
}

int show() {
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QByteArray image = mime ? mime->data(QStringLiteral("image/png")) : QByteArray();
    const QByteArray hash = image.isEmpty()
                                ? QByteArray("none")
                                : QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex();
    std::printf("image %s\n", hash.constData());
    if (mime)
        std::fputs(mime->text().toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("own"))
        return own(app, args[2]);
    if (args.size() == 2 && args[1] == QLatin1String("show"))
        return show();
    std::fputs("usage: clipboard_tool own TEXT | clipboard_tool show\n", stderr);
    return 2;
}
