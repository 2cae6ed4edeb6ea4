/*
 * Reserves a fixed gap in a layout for a pixmap, then draws the pixmap wherever the layout has put
 * that gap.
 */
#include "ui/decorative_image.h"

#include <QBoxLayout>
#include <QPainter>
#include <QSpacerItem>

namespace veltaro {

DecorativeImage::DecorativeImage(QPixmap pixmap, QBoxLayout& layout) : pixmap_(std::move(pixmap)) {
    const QSize size = pixmap_.deviceIndependentSize().toSize();
    space_ = new QSpacerItem(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The layout owns the spacer from here on, so paint() may run only while the layout exists.
    layout.addSpacerItem(space_);
    // A box layout puts no spacing beside a spacer item.
    layout.addSpacing(layout.spacing());
}

void DecorativeImage::paint(QPainter& painter) const {
    const QRect space = space_->geometry();
    const QSize size = pixmap_.deviceIndependentSize().toSize();
    // Centred in the space: a 16 pixel image in a row 24 high starts 4 pixels down.
    painter.drawPixmap(QRect(QPoint(space.x() + (space.width() - size.width()) / 2,
                                    space.y() + (space.height() - size.height()) / 2),
                             size),
                       pixmap_);
}

} // namespace veltaro
