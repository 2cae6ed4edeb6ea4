/*
 * Lays out a heading, an explanation and one button that runs the `allowSelection` callback. The
 * constructor leaves the button without a caption, so `refresh` has to run before the page is
 * shown.
 */
#include "ui/selected_text_permission_page.h"

#include "app/wording.h"
#include "ui/style.h"
#include "ui/wrapping_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

// The click handler keeps a reference to `context`, which must therefore outlive the page.
SelectedTextPermissionPage::SelectedTextPermissionPage(PageContext& context, QWidget* parent)
    : PopupPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 17, 17, 17);
    layout->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Selected Text needs permission"), this);
    heading->setFont(styledFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(heading);
    auto* detail = new WrappingLabel(qtText(text(Text::selectedTextPermissionDetail)), this);
    detail->setFont(styledFont(TextStyle::body));
    setForeground(*detail, secondaryColor(*this));
    layout->addWidget(detail);
    allow_ = new QPushButton(this);
    styleProminent(*allow_, context.tint);
    // `Maximum` stops the button at its size hint; otherwise it could stretch across the column.
    allow_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(allow_, &QPushButton::clicked, this,
            [&context] { context.callbacks.allowSelection(); });
    layout->addWidget(allow_);
    layout->addStretch(1);
}

void SelectedTextPermissionPage::refresh(const PopupModel& model) {
    // Only the caption depends on an earlier request; a click runs the same callback in both
    // cases.
    allow_->setText(model.accessibilityRequested() ? QStringLiteral("Open Accessibility Settings…")
                                                   : QStringLiteral("Enable Selected Text…"));
}

} // namespace veltaro
