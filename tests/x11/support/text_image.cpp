#include "support/text_image.h"

#include "support/qt_application.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace veltaro::test {

Image textImage(const std::vector<std::string>& lines, const TextStyle& style, int width,
                int height) {
    qtApplication();
    QImage canvas(width, height, QImage::Format_RGBA8888);
    canvas.fill(style.dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
    {
        QPainter painter(&canvas);
        QFont font(QString::fromStdString(style.family));
        font.setPixelSize(style.pixelSize);
        painter.setFont(font);
        painter.setPen(style.dark ? QColor(230, 230, 230) : QColor(20, 20, 20));
        const int row = style.pixelSize * 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QRect box(style.pixelSize, static_cast<int>(i) * row, width - 2 * style.pixelSize,
                            row);
            painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                             QString::fromStdString(lines[i]));
        }
    }
    Image image{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * width * 4], canvas.constScanLine(y),
                    static_cast<std::size_t>(width) * 4);
    }
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    const QImage view(image.rgba.data(), image.width, image.height, image.width * 4,
                      QImage::Format_RGBA8888);
    return view.save(QString::fromStdString(path), "PNG");
}

} // namespace veltaro::test
