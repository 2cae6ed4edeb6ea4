/*
 * Builds both buttons once and connects them to the owner's callbacks; refresh() then only
 * decides, from the model, which of them show.
 */
#include "ui/actions_row.h"

#include "ui/style.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace veltaro {

ActionsRow::ActionsRow(const PopupCallbacks& callbacks, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    readScreen_ = new QPushButton(QStringLiteral("Read Near Pointer"), this);
    styleBordered(*readScreen_, primaryColor(*this), ControlSize::small);
    readScreen_->setIcon(symbolIcon(QStringLiteral("viewfinder"), primaryColor(*this), 12));
    readScreen_->setToolTip(
        QStringLiteral("Read text around the pointer from a still image. No audio is captured."));
    // The lambda holds a reference to the caller's callbacks, not a copy, so that object must
    // outlive the row.
    connect(readScreen_, &QPushButton::clicked, this, [&callbacks] { callbacks.readScreen(); });
    layout->addWidget(readScreen_);

    setup_ = new QPushButton(QStringLiteral("Set Up Lookups in Other Apps…"), this);
    styleBordered(*setup_, primaryColor(*this), ControlSize::small);
    connect(setup_, &QPushButton::clicked, this, [&callbacks] { callbacks.openSetup(); });
    layout->addWidget(setup_);
    layout->addStretch(1);
}

void ActionsRow::refresh(const PopupModel& model) {
    readScreen_->setVisible(model.canReadScreen() && model.captureAllowed());
    // When the screen can be read but capture is not allowed, this button takes the place of the
    // other. Where the screen cannot be read at all, a missing capture permission does not bring
    // it up.
    setup_->setVisible(!model.accessibilityAllowed() ||
                       (model.canReadScreen() && !model.captureAllowed()));
}

} // namespace veltaro
