/*
 * Keeps a wrapped, plain-text label's minimum height in step with its width, so that a layout
 * measures it again whenever the width changes.
 */
#include "ui/wrapping_label.h"

#include <QResizeEvent>

namespace veltaro {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

QSize WrappingLabel::minimumSizeHint() const {
    const QSize base = QLabel::minimumSizeHint();
    // The larger height wins, so the hint stays at least QLabel's own.
    return {base.width(), std::max(base.height(), heightForWidth(width()))};
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The height the lines need follows the width.
    if (event->size().width() != event->oldSize().width()) {
        updateGeometry();
    }
}

} // namespace veltaro
