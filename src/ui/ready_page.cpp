#include "ui/ready_page.h"

#include "core/site_settings.h"
#include "ui/actions_row.h"
#include "ui/style.h"
#include "ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

QPushButton* exampleButton(const std::string& example, PageContext& context, QWidget* parent) {
    auto* button = new QPushButton(qtText(example), parent);
    button->setFont(monospaced(styledFont(TextStyle::caption)));
    const QColor text = primaryColor(*parent);
    const QColor fill = withOpacity(text, 0.06);
    // A capsule: the radius is half the height of one caption line with its padding.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                                         " border-radius: 10px; padding: 3px 8px; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(cssColor(text), cssColor(fill),
                                   cssColor(withOpacity(text, 0.11)),
                                   cssColor(withOpacity(text, 0.16))));
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, parent, [&context, example] {
        context.model.setQuery(example);
        context.callbacks.search(example);
    });
    return button;
}

// The sans fonts of Linux desktops space their lines wider than this page's fixed height
// allows; its text lines come closer together instead.
void setTightLines(QLabel& label) {
    const QString text = label.text();
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<p style='line-height:82%'>") + text.toHtmlEscaped() +
                  QStringLiteral("</p>"));
}

} // namespace

ReadyPage::ReadyPage(PageContext& context, QWidget* parent) : PopupPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 17, 17, 17);
    layout->setSpacing(13);

    auto* intro = new QVBoxLayout;
    intro->setSpacing(5);
    auto* heading = new QLabel(QStringLiteral("Look up a reference"), this);
    heading->setFont(styledFont(TextStyle::title3, QFont::DemiBold));
    setTightLines(*heading);
    intro->addWidget(heading);
    const auto sites = currentSites();
    const QString hintText =
        QStringLiteral("Enter a Quran or hadith reference above, or try an example. It opens on ") +
        qtText(sites->quran.displayName) + QStringLiteral(" or ") +
        qtText(sites->hadith.displayName) + QStringLiteral(".");
    auto* hint = new WrappingLabel(hintText, this);
    setTightLines(*hint);
    hint->setFont(styledFont(TextStyle::body));
    setForeground(*hint, secondaryColor(*this));
    intro->addWidget(hint);
    layout->addLayout(intro);

    auto* exampleRow = new QHBoxLayout;
    exampleRow->setSpacing(7);
    for (const std::string example : {"Quran 2:255", "Bukhari 1"}) {
        examples_.push_back(exampleButton(example, context, this));
        exampleRow->addWidget(examples_.back());
    }
    exampleRow->addStretch(1);
    layout->addLayout(exampleRow);

    actions_ = new ActionsRow(context.callbacks, this);
    layout->addWidget(actions_);
    layout->addStretch(1);
}

void ReadyPage::refresh(const PopupModel& model) {
    actions_->refresh(model);
}

} // namespace veltaro
