/*
 * Wraps one view in a top-level window and keeps apart whether the window is on screen and whether
 * its controller counts it as shown. suspend() hides it and sets a flag; until resume() or
 * orderOut() clears the flag, isVisible() stays true and orders to show or focus are held back.
 */
#include "ui/popup_panel.h"

#include "platform/common/coordinates.h"
#include "ui/style.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace veltaro {

PopupPanel::PopupPanel(QWidget* view, PanelWindowSystem& windowSystem)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      windowSystem_(windowSystem) {
    setWindowTitle(QStringLiteral("Veltaro"));
    setAccessibleName(QStringLiteral("Veltaro"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The controller sets the height of each state; the content never resizes the panel.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    view->setParent(this);
    layout->addWidget(view);
}

// The show event comes before the window is mapped.
void PopupPanel::showEvent(QShowEvent*) {
    // The mask drops the alpha byte: 0xFFF0F0F0 becomes 0xF0F0F0.
    windowSystem_.prepareToMap(winId(), palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    fitShape();
}

void PopupPanel::resizeEvent(QResizeEvent*) {
    fitShape();
}

void PopupPanel::moveEvent(QMoveEvent*) {
    // Undoes moves that did not come from setFrame(). Once the panel is back at placed_ the test
    // fails, so this does not repeat.
    if (QWidget::isVisible() && pos() != placed_) {
        windowSystem_.restorePosition(winId(), placed_.x(), placed_.y());
    }
}

// A compositor draws the card's rounded corners smooth; without one, their transparent
// pixels would show black, so the window's shape cuts them off.
void PopupPanel::fitShape() {
    if (windowSystem_.composited()) {
        clearMask();
        return;
    }
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cardCornerRadius, cardCornerRadius);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}

bool PopupPanel::isVisible() {
    return suspended_ || QWidget::isVisible();
}

bool PopupPanel::isKeyWindow() {
    return isActiveWindow();
}

Rect PopupPanel::frame() {
    const auto space = GlobalSpace::current();
    return space ? space->fromQt(QRectF(geometry())) : Rect{};
}

void PopupPanel::setFrame(Rect frame) {
    if (const auto space = GlobalSpace::current()) {
        const QRect geometry = space->toQt(frame).toRect();
        // Stored before setGeometry(), whose move event would otherwise compare with the old place
        // and send the panel back there.
        placed_ = geometry.topLeft();
        setGeometry(geometry);
    }
}

void PopupPanel::orderFrontRegardless() {
    if (suspended_) {
        return;
    }
    show();
    raise();
}

void PopupPanel::makeKeyWindow() {
    if (suspended_) {
        activateOnResume_ = true;
        return;
    }
    raise();
    activateWindow();
}

void PopupPanel::orderOut() {
    // Makes a later resume() do nothing, so a panel closed during a grab stays closed.
    suspended_ = false;
    hide();
}

bool PopupPanel::suspend() {
    if (suspended_ || !QWidget::isVisible()) {
        return false;
    }
    // Read before hide(), which takes the active state away.
    activateOnResume_ = isActiveWindow();
    hide();
    suspended_ = true;
    return true;
}

void PopupPanel::resume() {
    if (!suspended_) {
        return;
    }
    // Cleared first, since both calls below hold back while it is set.
    suspended_ = false;
    orderFrontRegardless();
    if (activateOnResume_) {
        makeKeyWindow();
    }
}

} // namespace veltaro
