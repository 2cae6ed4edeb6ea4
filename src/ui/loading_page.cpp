/*
 * Puts a spinner beside a label, which refresh() fills from the model's state.
 */
#include "ui/loading_page.h"

#include "ui/spinner.h"
#include "ui/style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace veltaro {

LoadingPage::LoadingPage(QWidget* parent) : PopupPage(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(19, 19, 19, 19);
    layout->setSpacing(10);
    layout->addWidget(new Spinner(16, this));
    text_ = new QLabel(this);
    // Text that looks like markup is shown as it is written.
    text_->setTextFormat(Qt::PlainText);
    text_->setFont(styledFont(TextStyle::body));
    setForeground(*text_, secondaryColor(*this));
    layout->addWidget(text_, 1);
}

void LoadingPage::refresh(const PopupModel& model) {
    // For a state of another kind this is null, and the label keeps its last text.
    if (const auto* loading = std::get_if<popup::Loading>(&model.state())) {
        text_->setText(qtText(loading->text));
    }
}

} // namespace veltaro
