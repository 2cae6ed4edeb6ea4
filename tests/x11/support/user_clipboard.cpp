#include "support/user_clipboard.h"

#include "support/paths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace veltaro::test {

UserClipboard::UserClipboard() {
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(4, 4, 20, 12, QColor(10, 120, 140, 200));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png.assign(encoded.begin(), encoded.end());

    const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/user-image.png";
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(encoded);
    file.close();
    owner = startReady({helperPath("qt_clipboard_owner"), text, html, path});
}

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
