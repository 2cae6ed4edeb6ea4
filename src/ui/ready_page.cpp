/*
 * Lays out the start page once, in its constructor, as a column of heading, hint, example buttons
 * and actions row. A click on an example writes its text into the model as the query and then runs
 * the search callback with the same text. Later refreshes reach the actions row alone. The buttons
 * keep a reference to the page context, which must therefore outlive the page.
 */
#include "ui/ready_page.h"

#include "core/site_settings.h"
#include "ui/actions_row.h"
#include "ui/style.h"
#include "ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// An example: its text on a capsule. Style sheets draw no capsule: a radius of more than
// half the height gives square corners there.
class ExampleButton : public QPushButton {
  public:
    ExampleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFont(monospaced(styledFont(TextStyle::caption)));
        setCursor(Qt::PointingHandCursor);
    }

    // The text's size plus the padding on both sides: text 60 wide and 15 high gives a button of
    // 76 by 21.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding,
                metrics.height() + 2 * verticalPadding};
    }
    // Equal to the size hint, so a narrow layout cannot squeeze the button and cut off its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = primaryColor(*this);
        // Pressed is tested before hovered, since a button held down is usually under the pointer
        // too.
        const double opacity = isDown() ? 0.16 : underMouse() ? 0.11 : 0.06;
        // Inset by half a pixel on each side: a button of 76 by 21 gives a box of 75 by 20, and
        // the radius of 10 makes both ends half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(text, opacity));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter, this->text());
    }

  private:
    static constexpr int horizontalPadding = 8;
    // Less than the five points of the design: the start page fits its panel height with it.
    static constexpr int verticalPadding = 3;
};

QPushButton* exampleButton(const std::string& example, PageContext& context, QWidget* parent) {
    auto* button = new ExampleButton(qtText(example), parent);
    // The text is captured by value, as the caller's string is gone by the time of a click.
    QObject::connect(button, &QPushButton::clicked, parent, [&context, example] {
        context.model.setQuery(example);
        context.callbacks.search(example);
    });
    return button;
}

// The sans fonts of Linux desktops space their lines wider than this page's fixed height
// allows; its text lines come closer together instead.
void setTightLines(QLabel& label) {
    // Escaping keeps a "<" or "&" in a site's name as text. Call this once per label, after its
    // text is set: a second call would escape the markup of the first and show it.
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
    // The site names are read here once; a page already built keeps the names it started with.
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
