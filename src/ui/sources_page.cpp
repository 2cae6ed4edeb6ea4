/*
 * Builds its text and links once from the current site settings; since the page's `refresh` does
 * nothing, later changes to those settings do not reach an existing page. A click on a link goes
 * from the label's signal to `openLink`, which hands the address to `opening_`. `showOpening` then
 * turns the state of `opening_` into the failure message under the links.
 */
#include "ui/sources_page.h"

#include "app/wording.h"
#include "core/site_settings.h"
#include "platform/workspace.h"
#include "ui/style.h"
#include "ui/wrapping_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Makes a label holding a single anchor. Activating it emits `linkActivated` instead of opening a
// browser, because the label is not set to open external links.
QLabel* link(const QString& title, const std::string& url, const PageContext& context,
             QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // Address and title are escaped because they land inside markup: `?a=1&b=2` is written as
    // `?a=1&amp;b=2` and read back unchanged. Passing the three strings in one `arg` call also
    // matters, since a `%3` within an address is then not taken for a placeholder.
    label->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
            .arg(qtText(url).toHtmlEscaped(), context.tint.name(), title.toHtmlEscaped()));
    label->setFont(styledFont(TextStyle::body));
    // Gives assistive tools the plain title in place of the markup.
    label->setAccessibleName(title);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

SourcesPage::SourcesPage(PageContext& context, QWidget* parent)
    : ScrollingPage(18, 12, parent), workspace_(context.services.workspace) {
    const auto sites = currentSites();
    const QString quranName = qtText(sites->quran.displayName);
    const QString hadithName = qtText(sites->hadith.displayName);

    auto* heading = new QLabel(QStringLiteral("About and privacy"), &content());
    heading->setFont(styledFont(TextStyle::title2, QFont::DemiBold));
    column().addWidget(heading);

    column().addWidget(paragraph(QStringLiteral(
        "Veltaro contains no Quran or hadith text. It recognizes references such as Quran 2:255 "
        "or Bukhari 1 and opens them on these sites, where the text, translations, and "
        "commentary are provided under each site's own terms.")));

    auto* linkColumn = new QVBoxLayout;
    linkColumn->setSpacing(5);
    links_.push_back(
        link(QStringLiteral("Quran · ") + quranName, sites->quran.baseUrl, context, &content()));
    links_.push_back(
        link(QStringLiteral("Hadith · ") + hadithName, sites->hadith.baseUrl, context, &content()));
    // The labels enter the column in the order they were pushed, Quran first.
    for (auto* label : links_) {
        linkColumn->addWidget(label);
        connect(label, &QLabel::linkActivated, this,
                [this](const QString& href) { openLink(href.toStdString()); });
    }
    // Under the links, so that it shows beside the one that was clicked; selectable, for
    // the address to be copied.
    openFailure_ = paragraph({});
    openFailure_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Hidden explicitly, so that showing the page does not show it too and it takes no room in the
    // column.
    openFailure_->hide();
    linkColumn->addWidget(openFailure_);
    column().addLayout(linkColumn);

    column().addWidget(
        paragraph(QStringLiteral("Hadith numbers follow the standard numbering used on ") +
                  hadithName + QStringLiteral(".")));
    column().addWidget(divider(&content()));
    column().addWidget(paragraph(qtText(text(Text::privacyNote))));
}

void SourcesPage::openLink(const std::string& url) {
    // The message is updated by the callback and again right after the call, so it is right
    // whether the outcome is known at once or later.
    opening_.open(workspace_, url, [this] { showOpening(); });
    showOpening();
}

void SourcesPage::showOpening() {
    // The text is set even when nothing failed; visibility alone decides whether it is seen.
    openFailure_->setText(QStringLiteral("No browser could open ") + qtText(opening_.url()) +
                          QStringLiteral(". Copy the address instead."));
    openFailure_->setVisible(opening_.failed());
}

// Creates a label in the page's body style and records it in `paragraphs_`, the failure message
// included. The caller still has to add it to a layout.
QLabel* SourcesPage::paragraph(const QString& text) {
    auto* label = new WrappingLabel(text, &content());
    label->setFont(styledFont(TextStyle::body));
    setForeground(*label, secondaryColor(*this));
    paragraphs_.push_back(label);
    return label;
}

} // namespace veltaro
