/*
 * Draws lines of text into a Qt image and hands the pixels over as a plain RGBA buffer without row
 * padding, which savePng can write to disk. Painting goes from back to front: the desktop colour,
 * the window's background over it, then the text.
 */
#include "support/text_image.h"

#include "support/qt_application.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace veltaro::test {

Image textImage(const std::vector<std::string>& lines, const TextStyle& style, int width,
                int height) {
    // Qt needs its application object before it can use fonts.
    qtApplication();
    QImage canvas(width, height, QImage::Format_RGBA8888);
    // An explicit colour wins over `dark`, which only chooses between the two default pairs.
    const QColor background = !style.background.empty() ? QColor(style.background.c_str())
                              : style.dark              ? QColor(30, 30, 30)
                                                        : QColor(255, 255, 255);
    const QColor foreground = !style.foreground.empty() ? QColor(style.foreground.c_str())
                              : style.dark              ? QColor(230, 230, 230)
                                                        : QColor(20, 20, 20);
    canvas.fill(style.desktop.empty() ? background : QColor(style.desktop.c_str()));
    {
        // The painter's scope closes before the pixels are read below.
        QPainter painter(&canvas);
        painter.fillRect(style.windowLeft, 0, width - style.windowLeft, height, background);
        QFont font(QString::fromStdString(style.family));
        font.setPixelSize(style.pixelSize);
        painter.setFont(font);
        painter.setPen(foreground);
        const int row = style.pixelSize * 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QRect box(style.windowLeft + style.pixelSize, static_cast<int>(i) * row,
                            width - style.windowLeft - 2 * style.pixelSize, row);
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
    // The QImage only refers to the caller's buffer, so `image` must outlive it.
    const QImage view(image.rgba.data(), image.width, image.height, image.width * 4,
                      QImage::Format_RGBA8888);
    return view.save(QString::fromStdString(path), "PNG");
}

} // namespace veltaro::test
