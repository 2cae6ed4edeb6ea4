/*
 * Plays a user who has copied something: it encodes an image as PNG, keeps the bytes in `png` for
 * tests to compare with, and starts a helper process with the text, the HTML and the image's path.
 * The image travels through a file in XDG_RUNTIME_DIR, so that variable must be set first, as
 * TestSession does.
 */
#include "support/user_clipboard.h"

#include "support/paths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace veltaro::test {

namespace {

QImage largeImage() {
    // Stored without compression: 2300 × 2200 pixels of 4 bytes.
    QImage image(2300, 2200, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgba(x * 7, y * 13, (x ^ y) & 0xff, 255);
        }
    }
    return image;
}

QImage smallImage() {
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, before the image is returned.
    QPainter(&image).fillRect(4, 4, 20, 12, QColor(10, 120, 140, 200));
    return image;
}

} // namespace

UserClipboard::UserClipboard(Image size) {
    const QImage image = size == Image::large ? largeImage() : smallImage();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Qt takes quality 100 for PNG as no compression, which keeps the large image near 2300 * 2200
    // * 4 = 20,240,000 bytes; -1 is its default.
    image.save(&buffer, "PNG", size == Image::large ? 100 : -1);
    png.assign(encoded.begin(), encoded.end());

    const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/user-image.png";
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(encoded);
    file.close();
    owner = startReady({helperPath("qt_clipboard_owner"), text, html, path});
}

// Items are searched in order, and the first entry of the type wins.
std::optional<Bytes> dataOf(const std::vector<PasteboardItem>& items, const std::string& type) {
    for (const auto& item : items) {
        for (const auto& entry : item.entries) {
            if (entry.type == type) {
                return entry.data;
            }
        }
    }
    return std::nullopt;
}

} // namespace veltaro::test
