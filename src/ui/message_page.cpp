/*
 * Stacks a title, a detail line and the actions row. On refresh() the words come from the message
 * state and the buttons from the model's permissions.
 */
#include "ui/message_page.h"

#include "ui/actions_row.h"
#include "ui/style.h"
#include "ui/wrapping_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace veltaro {

MessagePage::MessagePage(const PopupCallbacks& callbacks, QWidget* parent) : PopupPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 17, 17, 17);
    layout->setSpacing(10);
    title_ = new WrappingLabel({}, this);
    title_->setFont(styledFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(title_);
    detail_ = new WrappingLabel({}, this);
    detail_->setFont(styledFont(TextStyle::body));
    setForeground(*detail_, secondaryColor(*this));
    layout->addWidget(detail_);
    actions_ = new ActionsRow(callbacks, this);
    layout->addWidget(actions_);
    // Takes up the spare height, so the content stays at the top.
    layout->addStretch(1);
}

void MessagePage::refresh(const PopupModel& model) {
    if (const auto* message = std::get_if<popup::Message>(&model.state())) {
        title_->setText(qtText(message->title));
        detail_->setText(qtText(message->detail));
    }
    // Outside the check above, because the buttons depend on permissions, which can change while
    // the message stays the same.
    actions_->refresh(model);
}

} // namespace veltaro
