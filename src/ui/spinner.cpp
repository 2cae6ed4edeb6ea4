/*
 * Animates a ring of fading spokes. A timer moves `step_` on by one every 90 ms, so a full turn of
 * eight takes 720 ms, and each move asks for a repaint that draws the ring from `step_` alone.
 * Showing and hiding the widget start and stop the timer, and `step_` keeps its place in between.
 */
#include "ui/spinner.h"

#include "ui/style.h"

#include <QPainter>

namespace veltaro {

namespace {
constexpr int spokes = 8;
}

Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("Loading"));
    timer_.setInterval(90);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, one vertical line turned about it can serve for every spoke.
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = diameter_ / 2.0;
    const QColor color = primaryColor(*this);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is the darkest; the ones behind it fade.
        const int age = (step_ - i + spokes) % spokes;
        // `age` runs from 0 to 7, so opacity falls from 0.85 to 0.22. With more than ten spokes it
        // would drop below zero.
        QPen pen(withOpacity(color, 0.85 - age * 0.09));
        pen.setWidthF(std::max(1.5, diameter_ / 8.0));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Saving and restoring undoes the turn, so angles do not add up: spoke 2 is drawn at 90
        // degrees, not at 0 + 45 + 90.
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
}

void Spinner::showEvent(QShowEvent*) {
    timer_.start();
}

void Spinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

} // namespace veltaro
