/*
 * Lays out one row: a book image, the name, the shortcut and the close button. Only the shortcut
 * follows the model through refresh(); the rest, colours included, is fixed at construction. The
 * book is not a widget, so paintEvent() draws it into the space the layout keeps for it.
 */
#include "ui/popup_header.h"

#include "ui/decorative_image.h"
#include "ui/style.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace veltaro {

PopupHeader::PopupHeader(QColor tint, std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 13, 18, 10);
    layout->setSpacing(9);

    // Its space is added to the layout at once, so it must be made before the name to stand left
    // of it.
    book_ = std::make_unique<DecorativeImage>(
        symbolIcon(QStringLiteral("book"), tint, 16).pixmap(16, 16), *layout);
    auto* name = new QLabel(QStringLiteral("Veltaro"), this);
    name->setFont(systemFont(14, QFont::DemiBold));
    layout->addWidget(name);
    layout->addStretch(1);

    shortcut_ = new QLabel(this);
    shortcut_->setFont(monospaced(styledFont(TextStyle::callout)));
    setForeground(*shortcut_, secondaryColor(*this));
    layout->addWidget(shortcut_);

    close_ = new QPushButton(this);
    close_->setFixedSize(24, 24);
    close_->setIcon(symbolIcon(QStringLiteral("xmark"), primaryColor(*this), 10));
    close_->setIconSize(QSize(10, 10));
    // A radius of 12 on a 24 pixel square gives a circle; hovering doubles the opacity from 0.07
    // to 0.14.
    close_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none;"
                                         " border-radius: 12px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(cssColor(withOpacity(primaryColor(*this), 0.07)),
                                   cssColor(withOpacity(primaryColor(*this), 0.14))));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setAccessibleName(QStringLiteral("Close Veltaro"));
    close_->setToolTip(QStringLiteral("Close"));
    // A click here leaves the keyboard focus where it was.
    close_->setFocusPolicy(Qt::NoFocus);
    connect(close_, &QPushButton::clicked, this, std::move(close));
    layout->addWidget(close_);
}

void PopupHeader::refresh(const PopupModel& model) {
    const auto shortcut = model.shortcut();
    // Without a shortcut the label is hidden and its old text no longer matters.
    shortcut_->setVisible(shortcut.has_value());
    if (shortcut) {
        const QString longForm = qtText(title(*shortcut));
        shortcut_->setText(qtText(glyphs(*shortcut)));
        shortcut_->setToolTip(longForm);
        shortcut_->setAccessibleName(QStringLiteral("Global lookup shortcut ") + longForm);
    }
}

PopupHeader::~PopupHeader() = default;

void PopupHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    book_->paint(painter);
}

} // namespace veltaro
