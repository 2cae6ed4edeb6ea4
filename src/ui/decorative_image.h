#pragma once

#include <QPixmap>

class QBoxLayout;
class QPainter;
class QSpacerItem;

namespace veltaro {

// An image that only decorates. It is no widget: its owner paints it into a space of its
// layout, so screen readers never meet an unnamed image.
class DecorativeImage {
  public:
    // Adds the image's space, and the layout's spacing after it, to the end of the layout.
    DecorativeImage(QPixmap pixmap, QBoxLayout& layout);

    // From the owner's paint event.
    void paint(QPainter& painter) const;

  private:
    QPixmap pixmap_;
    QSpacerItem* space_;
};

} // namespace veltaro
